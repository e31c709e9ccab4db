/*
 * Keeps one record per joint component and turns it into a Bullet constraint once its bodies are
 * in the world. Both joint frames are measured from the pose at that moment and stored relative to
 * the transforms; the centre of mass offsets are subtracted each time the frames go to Bullet.
 * Dirty records are worked off by RefreshDirty, which makes a missing constraint or updates the
 * frames of an existing one, then adds it to the world. Taking a constraint out of the world keeps
 * it for later, whereas detaching a body destroys it and the next refresh measures a new rest
 * pose.
 */
#include "engine/physics/internal/JointBuilder.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Rigidbody.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"

#include <BulletDynamics/ConstraintSolver/btFixedConstraint.h>
#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

#include <algorithm>
#include <cmath>

namespace engine::physics_detail {

namespace {

constexpr float DEG = 3.14159265358979f / 180.0f;

// Leaves the scale out, so offsets measured in this pose are in world units.
btTransform PoseOf(const Transform& t) {
    return btTransform(ToBullet(t.rotation()), ToBullet(t.position()));
}

// Builds a right-handed frame with x along the primary axis. The order of the writes matters,
// because the hinge passes the same variables in and out: primary is read before x is written, and
// secondary before y and z are.
void Orthonormal(const Vector3& primary, const Vector3& secondary, Vector3& x, Vector3& y, Vector3& z) {
    x = primary.normalized();
    // Tells a zero axis, which has no direction, from one of unit length.
    if (x.sqrMagnitude() < 0.5f) {
        x = Vector3::right();
    }
    // Only the part of secondary across x is kept: (1, 0, 0) and (1, 1, 0) give y = (0, 1, 0) and
    // z = (0, 0, 1).
    y = secondary - x * Vector3::Dot(secondary, x);
    if (y.sqrMagnitude() < 1e-6f) {
        // Secondary was parallel to x or zero. Up replaces it unless x itself is nearly vertical,
        // in which case up would fail the same way.
        Vector3 other = std::fabs(x.y) < 0.9f ? Vector3::up() : Vector3::right();
        y = other - x * Vector3::Dot(other, x);
    }
    y = y.normalized();
    z = Vector3::Cross(x, y);
}

// The constructor takes rows, so the axes end up as columns and the matrix turns frame coordinates
// into world ones.
btMatrix3x3 Basis(const Vector3& x, const Vector3& y, const Vector3& z) {
    return btMatrix3x3(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
}

// The frames have to come in the order in which MakeConstraint gave the bodies: this body first
// for a character joint, the connected one first for the others. The fixed constraint derives from
// the six-axis spring constraint, hence its cast.
void SetFrames(JointRecord& record, const btTransform& a, const btTransform& b) {
    switch (record.component->kind()) {
    case JointKind::Character:
        static_cast<btGeneric6DofSpring2Constraint*>(record.constraint.get())->setFrames(a, b);
        break;
    case JointKind::Hinge:
        static_cast<btHingeConstraint*>(record.constraint.get())->setFrames(a, b);
        break;
    case JointKind::Fixed:
        static_cast<btGeneric6DofSpring2Constraint*>(record.constraint.get())->setFrames(a, b);
        break;
    }
}

} // namespace

// The list owns the record and the component only points to it. Nothing reaches Bullet before a
// refresh.
void JointBuilder::Add(Joint* joint) {
    auto record = std::make_unique<JointRecord>();
    record->world = owner;
    record->component = joint;
    joint->joint = record.get();
    joints.push_back(std::move(record));
}

void JointBuilder::Remove(JointRecord& record) {
    RemoveConstraint(record);
    ForgetJointLinks(record);
    // A sleeping body would go on hanging where the joint held it, so both are woken.
    for (BodyRecord* body : {record.a, record.b}) {
        if (body && body->inWorld) {
            body->body->activate(true);
        }
    }
    record.component->joint = nullptr;
    // Destroys the record, so the reference passed in is dead after this.
    std::erase_if(joints, [&record](const std::unique_ptr<JointRecord>& r) { return r.get() == &record; });
}

void JointBuilder::Clear() {
    for (auto& joint : joints) {
        RemoveConstraint(*joint);
        joint->component->joint = nullptr;
    }
}

// A joint whose bodies are not in the world yet stays dirty and is tried again on the next call.
void JointBuilder::RefreshDirty() {
    for (auto& joint : joints) {
        if (joint->dirty) {
            RefreshJoint(*joint);
        }
    }
}

void JointBuilder::RemoveConstraint(JointRecord& record) {
    if (record.inWorld) {
        world.removeConstraint(record.constraint.get());
        record.inWorld = false;
    }
}

// The constraint and its rest frames survive, so the next refresh adds the same constraint again
// instead of measuring a new pose.
void JointBuilder::RemoveConstraintsOf(const BodyRecord* body) {
    for (auto& joint : joints) {
        if (joint->a == body || joint->b == body) {
            RemoveConstraint(*joint);
            joint->dirty = true;
        }
    }
}

void JointBuilder::DetachBody(const BodyRecord* body) {
    RemoveConstraintsOf(body);
    for (auto& joint : joints) {
        if (joint->a == body || joint->b == body) {
            // Needs both body pointers, so it comes before they are cleared. The constraint goes
            // as well, since it refers to the Bullet body.
            ForgetJointLinks(*joint);
            joint->constraint.reset();
            joint->a = joint->b = nullptr;
            joint->dirty = true;
        }
    }
}

// Makes the constraint from the rest pose, the first time both bodies are in the world.
bool JointBuilder::MakeConstraint(JointRecord& record) {
    Joint& joint = *record.component;
    Rigidbody* own = joint.GetComponent<Rigidbody>();
    Rigidbody* connected = joint.connectedBody.get();
    record.a = own ? own->record : nullptr;
    record.b = connected ? connected->record : nullptr;
    // No connected body means the joint hangs on the world, which is fine; a connected body that
    // is not in the world yet puts the joint off. Only a missing Rigidbody on the joint's own
    // object is warned about, and once.
    if (!record.a || !record.a->inWorld || (connected && (!record.b || !record.b->inWorld))) {
        if (!record.warned && !own) {
            Log::Warning("joint on " + joint.name() + " has no Rigidbody on its object and does nothing");
            record.warned = true;
        }
        return false;
    }
    Transform& ta = *joint.transform();
    Vector3 anchorWorld = ta.TransformPoint(joint.anchor);
    Vector3 x;
    Vector3 y;
    Vector3 z;
    Vector3 secondary = Vector3::up();
    if (joint.kind() == JointKind::Character) {
        secondary = static_cast<CharacterJoint&>(joint).swingAxis;
    }
    Orthonormal(ta.rotation() * joint.axis, ta.rotation() * secondary, x, y, z);
    if (joint.kind() == JointKind::Hinge) {
        // A Bullet hinge turns about the frame's z axis.
        Vector3 hingeAxis = x;
        // Turns the axes round so that the joint axis becomes z. An axis along (1, 0, 0) with up
        // as secondary gives x = (0, 1, 0), y = (0, 0, 1) and z = (1, 0, 0).
        Orthonormal(y, z, x, y, z);
        z = hingeAxis;
        x = Vector3::Cross(y, z);
    }
    btTransform worldFrame(Basis(x, y, z), ToBullet(anchorWorld));
    btTransform poseA = PoseOf(ta);
    // The same world frame is expressed in each body, so the joint starts without any error. For
    // an unrotated object at (2, 0, 0) with its anchor at world (2, 1, 0), the origin becomes (0,
    // 1, 0).
    record.frameA = poseA.inverse() * worldFrame;
    if (connected) {
        Transform& tb = *connected->transform();
        btTransform poseB = PoseOf(tb);
        record.frameB = poseB.inverse() * worldFrame;
        if (!joint.autoConfigureConnectedAnchor) {
            // The pose has no scale, so it is applied here: an anchor of (1, 0, 0) under a scale
            // of 2 lies at (2, 0, 0).
            Vector3 local = Vector3::Scale(joint.connectedAnchor, tb.lossyScale());
            record.frameB.setOrigin(ToBullet(local));
        }
    } else {
        record.frameB = worldFrame;
        if (!joint.autoConfigureConnectedAnchor) {
            record.frameB.setOrigin(ToBullet(joint.connectedAnchor));
        }
    }

    // Bullet reads its angle limits from the second body's frame seen from the first one, transposed:
    // with this body first they are this body's turn relative to the connected one.
    btTransform frameOwn = record.frameA;
    // Bullet measures frames from the centre of mass. An anchor at (0, 1, 0) with an offset of (0,
    // 0.25, 0) becomes (0, 0.75, 0); the record keeps the unshifted frame for later refreshes.
    frameOwn.setOrigin(frameOwn.getOrigin() - ToBullet(record.a->comOffset));
    btTransform frameConnected = record.frameB;
    btRigidBody& ownBody = *record.a->body;
    btRigidBody& other = record.b ? *record.b->body : btTypedConstraint::getFixedBody();
    if (record.b) {
        frameConnected.setOrigin(frameConnected.getOrigin() - ToBullet(record.b->comOffset));
    }
    switch (joint.kind()) {
    case JointKind::Character: {
        auto& character = static_cast<CharacterJoint&>(joint);
        // Euler limits hold well on the first and last axes; the middle one must stay under 90 degrees,
        // so the smaller swing goes in the middle.
        bool swing1Larger = std::fabs(character.swing1Limit) > std::fabs(character.swing2Limit);
        // Swing 1 turns about y and swing 2 about z. With limits of 60 and 30 degrees the order is
        // XZY, so z is in the middle and held to at most 85 degrees, while y may reach 175.
        auto constraint = std::make_unique<btGeneric6DofSpring2Constraint>(
            ownBody, other, frameOwn, frameConnected, swing1Larger ? RO_XZY : RO_XYZ);
        // Sorted because Bullet takes a lower limit above the upper one as a free axis: 20 and -70
        // become -70 to 20.
        float low = std::min(character.lowTwistLimit, character.highTwistLimit) * DEG;
        float high = std::max(character.lowTwistLimit, character.highTwistLimit) * DEG;
        float swing1 =
            std::clamp(std::fabs(character.swing1Limit), 0.0f, swing1Larger ? 175.0f : 85.0f) * DEG;
        float swing2 =
            std::clamp(std::fabs(character.swing2Limit), 0.0f, swing1Larger ? 85.0f : 175.0f) * DEG;
        // Equal limits of zero lock all three translations, which holds the anchors together.
        constraint->setLinearLowerLimit(btVector3(0, 0, 0));
        constraint->setLinearUpperLimit(btVector3(0, 0, 0));
        constraint->setAngularLowerLimit(btVector3(low, -swing1, -swing2));
        constraint->setAngularUpperLimit(btVector3(high, swing1, swing2));
        for (int axis = 0; axis < 6; ++axis) {
            constraint->setParam(BT_CONSTRAINT_STOP_ERP, 0.9f, axis);
        }
        record.constraint = std::move(constraint);
        break;
    }
    case JointKind::Hinge: {
        auto& hinge = static_cast<HingeJoint&>(joint);
        // The connected body comes first here, the reverse of the character joint, and
        // RefreshJoint swaps the frames to match.
        auto constraint =
            std::make_unique<btHingeConstraint>(other, ownBody, frameConnected, frameOwn, false);
        if (hinge.useLimits) {
            constraint->setLimit(hinge.limits.min * DEG, hinge.limits.max * DEG, 0.9f, 0.3f, 1.0f);
        }
        record.constraint = std::move(constraint);
        break;
    }
    case JointKind::Fixed:
        record.constraint = std::make_unique<btFixedConstraint>(other, ownBody, frameConnected, frameOwn);
        break;
    }
    record.constraint->setUserConstraintPtr(&record);
    // Each joint adds one entry to both lists, so two joints between the same bodies leave two,
    // and removing one joint still leaves the other's.
    if (!joint.enableCollision && record.b) {
        record.a->noCollide.push_back(record.b);
        record.b->noCollide.push_back(record.a);
    }
    return true;
}

void JointBuilder::RefreshJoint(JointRecord& record) {
    if (!record.constraint) {
        if (!MakeConstraint(record)) {
            return;
        }
    } else {
        // Returns with the record still dirty, so a later refresh finishes the work.
        if (!record.a->inWorld || (record.b && !record.b->inWorld)) {
            return;
        }
        // The centres of mass may have moved with a rebuild; the frames stay on the transforms.
        btTransform frameOwn = record.frameA;
        frameOwn.setOrigin(frameOwn.getOrigin() - ToBullet(record.a->comOffset));
        btTransform frameConnected = record.frameB;
        if (record.b) {
            frameConnected.setOrigin(frameConnected.getOrigin() - ToBullet(record.b->comOffset));
        }
        if (record.component->kind() == JointKind::Character) {
            SetFrames(record, frameOwn, frameConnected);
        } else {
            SetFrames(record, frameConnected, frameOwn);
        }
    }
    record.dirty = false;
    // Between kinematic bodies, or a kinematic one and the world, there is nothing for the solver
    // to move, so the constraint is kept but not added.
    bool anyDynamic = !record.a->kinematic || (record.b && !record.b->kinematic);
    if (anyDynamic && !record.inWorld) {
        world.addConstraint(record.constraint.get(), !record.component->enableCollision);
        record.inWorld = true;
    }
}

// Erases a single entry from each list, the counterpart of what MakeConstraint added. A joint to
// the world has no such entries.
void JointBuilder::ForgetJointLinks(JointRecord& record) {
    if (record.a && record.b && !record.component->enableCollision) {
        auto drop = [](std::vector<BodyRecord*>& list, BodyRecord* other) {
            auto it = std::find(list.begin(), list.end(), other);
            if (it != list.end()) {
                list.erase(it);
            }
        };
        drop(record.a->noCollide, record.b);
        drop(record.b->noCollide, record.a);
    }
}

} // namespace engine::physics_detail
