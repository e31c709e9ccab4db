/*
 * Stores what a game object asks of its physics body and passes it to Bullet through a record,
 * which exists while the body has joined a world. Settings are kept in the component and mark the
 * record dirty, so several changes before a step cost one rebuild. Velocities, and poses when no
 * rebuild is waiting, go straight to a dynamic Bullet body; without one, the stored velocities and
 * the transform answer instead. Forces are summed here and handed over before the next step.
 */
#include "engine/physics/Rigidbody.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace engine {

using namespace physics_detail;

namespace {
void WarnNoWorld(const Component& component) {
    static bool warned = false;
    // The static flag lets one warning through per program run, however many bodies are enabled
    // without a world.
    if (!warned) {
        warned = true;
        Log::Warning("physics: no world is running; " + component.name() + " and the like are not simulated");
    }
}

// The Bullet body when it is simulated as a dynamic body now.
btRigidBody* Dynamic(BodyRecord* record) {
    // The record's kinematic flag is the state at the last rebuild. Right after SetIsKinematic it
    // can differ from the component's flag, and it still describes the body Bullet holds.
    return record && record->inWorld && !record->kinematic ? record->body.get() : nullptr;
}
} // namespace

// Velocities, gathered forces and the record keep their defaults, so a copy starts at rest and
// outside any world. Sharing the record would let two components remove the same body.
Rigidbody::Rigidbody(const Rigidbody& other)
    : Component(other), bodyMass(other.bodyMass), linearDrag(other.linearDrag), spinDrag(other.spinDrag),
      kinematic(other.kinematic), gravity(other.gravity), continuous(other.continuous),
      maxSpin(other.maxSpin), frozen(other.frozen) {}

Rigidbody::~Rigidbody() {
    if (record) {
        record->world->Remove(this);
    }
}

void Rigidbody::Changed() {
    if (record) {
        record->dirty = true;
    }
}

void Rigidbody::SetMass(float mass) {
    if (mass <= 0.0f) {
        Log::Warning("mass of " + name() + " must be above 0; it stays " + std::to_string(bodyMass));
        return;
    }
    bodyMass = mass;
    Changed();
}

void Rigidbody::SetDrag(float drag) {
    linearDrag = drag < 0.0f ? 0.0f : drag;
    Changed();
}

void Rigidbody::SetAngularDrag(float angularDrag) {
    spinDrag = angularDrag < 0.0f ? 0.0f : angularDrag;
    Changed();
}

void Rigidbody::SetIsKinematic(bool isKinematic) {
    if (kinematic == isKinematic) {
        return;
    }
    // Saved while the body still counts as dynamic, so velocity() has an answer once it is
    // kinematic and the body can take up its old motion when it turns dynamic again.
    if (btRigidBody* body = Dynamic(record)) {
        linear = FromBullet(body->getLinearVelocity());
        angular = FromBullet(body->getAngularVelocity());
    }
    kinematic = isKinematic;
    Changed();
}

void Rigidbody::SetUseGravity(bool useGravity) {
    if (gravity != useGravity) {
        gravity = useGravity;
        Changed();
    }
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
    frozen = constraints;
    Changed();
}

void Rigidbody::SetContinuousCollision(bool continuousCollision) {
    continuous = continuousCollision;
    Changed();
}

Vector3 Rigidbody::velocity() const {
    btRigidBody* body = Dynamic(record);
    return body ? FromBullet(body->getLinearVelocity()) : linear;
}

void Rigidbody::SetVelocity(const Vector3& velocity) {
    // Stored even when a Bullet body takes the value, because a body outside the world or still
    // kinematic gets its velocity from here at its next rebuild.
    linear = velocity;
    if (btRigidBody* body = Dynamic(record)) {
        body->setLinearVelocity(ToBullet(velocity));
        // A zero velocity does not wake the body, so stopping one that already sleeps leaves it
        // asleep.
        if (velocity.sqrMagnitude() > 0.0f) {
            body->activate(true);
        }
    }
}

Vector3 Rigidbody::angularVelocity() const {
    btRigidBody* body = Dynamic(record);
    return body ? FromBullet(body->getAngularVelocity()) : angular;
}

void Rigidbody::SetAngularVelocity(const Vector3& angularVelocity) {
    angular = angularVelocity;
    if (btRigidBody* body = Dynamic(record)) {
        body->setAngularVelocity(ToBullet(angularVelocity));
        if (angularVelocity.sqrMagnitude() > 0.0f) {
            body->activate(true);
        }
    }
}

Vector3 Rigidbody::position() const {
    if (btRigidBody* body = Dynamic(record)) {
        const btTransform& pose = body->getWorldTransform();
        // Bullet's origin is the centre of mass, the transform's is not. With comOffset (0, 1, 0),
        // no rotation and a Bullet origin of (0, 3, 0), the position is (0, 2, 0).
        return FromBullet(pose.getOrigin()) - FromBullet(pose.getRotation()) * record->comOffset;
    }
    return transform()->position();
}

void Rigidbody::SetPosition(const Vector3& position) {
    // A dirty body is about to be rebuilt from its transform, which would overwrite a pose set on
    // Bullet alone, so the transform is moved instead.
    if (btRigidBody* body = Dynamic(record); body && !record->dirty) {
        btTransform pose = body->getWorldTransform();
        pose.setOrigin(ToBullet(position + FromBullet(pose.getRotation()) * record->comOffset));
        body->setWorldTransform(pose);
        body->setInterpolationWorldTransform(pose);
        // WriteBack skips sleeping bodies whose transform has not changed; without waking it, the
        // transform would not follow.
        body->activate(true);
        return;
    }
    transform()->SetPosition(position);
}

Quaternion Rigidbody::rotation() const {
    if (btRigidBody* body = Dynamic(record)) {
        return FromBullet(body->getWorldTransform().getRotation());
    }
    return transform()->rotation();
}

void Rigidbody::SetRotation(const Quaternion& rotation) {
    if (btRigidBody* body = Dynamic(record); body && !record->dirty) {
        // Read before the pose changes, so the body turns about its transform's origin and not its
        // centre of mass. With comOffset (1, 0, 0), a half turn about Y carries the centre from +1
        // to -1 on X.
        Vector3 origin = position();
        btTransform pose(ToBullet(rotation.Normalized()),
                         ToBullet(origin + rotation.Normalized() * record->comOffset));
        body->setWorldTransform(pose);
        body->setInterpolationWorldTransform(pose);
        body->activate(true);
        return;
    }
    transform()->SetRotation(rotation);
}

Vector3 Rigidbody::worldCenterOfMass() const {
    if (record && record->inWorld) {
        return FromBullet(record->body->getCenterOfMassPosition());
    }
    Transform* t = transform();
    return t->position() + t->rotation() * (record ? record->comOffset : Vector3::zero());
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (kinematic) {
        return;
    }
    switch (mode) {
    case ForceMode::Force:
        pendingForce += force;
        break;
    case ForceMode::Acceleration:
        // Bullet divides by the mass again: an acceleration of 3 on mass 2 is stored as force 6
        // and comes out as 3.
        pendingForce += force * bodyMass;
        break;
    case ForceMode::Impulse:
        pendingImpulse += force;
        break;
    case ForceMode::VelocityChange:
        pendingImpulse += force * bodyMass;
        break;
    }
    hasPending = true;
    // A push after Sleep cancels the waiting request.
    sleepRequested = false;
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode) {
    if (kinematic) {
        return;
    }
    AddForce(force, mode);
    bool perMass = mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange;
    // Torque is lever arm times force, with the force per mass scaled first. On mass 2, a velocity
    // change of (0, 0, 3) applied 1 unit along X from the centre gives (0, -6, 0).
    Vector3 torque = Vector3::Cross(position - worldCenterOfMass(), perMass ? force * bodyMass : force);
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration) {
        pendingTorque += torque;
    } else {
        pendingAngularImpulse += torque;
    }
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    if (kinematic) {
        return;
    }
    Vector3 scaled = torque;
    if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) {
        // These modes ignore the body's inertia: turn the wanted spin change into a torque.
        if (record && record->inWorld && !record->kinematic) {
            // Bullet multiplies by the inverse inertia later, which cancels this. With inertia 0.4
            // about the axis, a wanted change of 5 becomes an angular impulse of 2.
            btMatrix3x3 inertia = record->body->getInvInertiaTensorWorld().inverse();
            scaled = FromBullet(inertia * ToBullet(torque));
        } else {
            scaled = torque * bodyMass;
        }
    }
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration) {
        pendingTorque += scaled;
    } else {
        pendingAngularImpulse += scaled;
    }
    hasPending = true;
    sleepRequested = false;
}

void Rigidbody::WakeUp() {
    sleepRequested = false;
    if (btRigidBody* body = Dynamic(record)) {
        body->activate(true);
    }
}

void Rigidbody::Sleep() {
    if (btRigidBody* body = Dynamic(record)) {
        body->setActivationState(ISLAND_SLEEPING);
        body->setLinearVelocity(btVector3(0, 0, 0));
        body->setAngularVelocity(btVector3(0, 0, 0));
        return;
    }
    // With no dynamic body to act on, the wish is kept until a rebuild or ApplyPending can carry
    // it out.
    sleepRequested = true;
}

bool Rigidbody::IsSleeping() const {
    if (btRigidBody* body = Dynamic(record)) {
        return body->getActivationState() == ISLAND_SLEEPING;
    }
    return !kinematic && sleepRequested;
}

void Rigidbody::OnEnable() {
    if (PhysicsWorld* world = PhysicsWorld::active()) {
        world->Add(this);
    } else {
        WarnNoWorld(*this);
    }
}

void Rigidbody::OnDisable() {
    // The world comes from the record because active() may return a newer one by now.
    if (record) {
        record->world->Remove(this);
    }
}

} // namespace engine
