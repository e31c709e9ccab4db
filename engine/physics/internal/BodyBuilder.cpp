/*
 * Turns rigid bodies and colliders into Bullet objects and keeps the two sides in step. Each
 * component gets a record here, and changes set dirty flags that RebuildChanged works off: it
 * matches colliders to bodies, then rebuilds bodies, then colliders. Before a step,
 * SyncFromTransforms carries moved transforms to Bullet and ApplyPending hands over gathered
 * forces; afterwards WriteBack copies dynamic poses to the transforms in the order
 * UpdateWriteOrder prepared. The transform version stored in a record tells a move made elsewhere
 * from one written here. Bullet poses sit at the centre of mass, so comOffset is added on the way
 * in and taken off on the way out.
 */
#include "engine/physics/internal/BodyBuilder.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/internal/JointBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

#include <algorithm>
#include <cmath>

namespace engine::physics_detail {

namespace {

Vector3 Abs(const Vector3& v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

// The collider's shape at this world scale, with its volume for the centre of mass.
std::unique_ptr<btCollisionShape> MakeShape(const Collider& collider, const Vector3& worldScale,
                                            float& volume) {
    // A mirrored object has a negative scale, but sizes must stay positive.
    Vector3 s = Abs(worldScale);
    switch (collider.shape()) {
    case ColliderShape::Box: {
        Vector3 half = Vector3::Scale(static_cast<const BoxCollider&>(collider).size(), s) * 0.5f;
        // The floor keeps a box flattened to zero on one axis solid enough to have a volume, which
        // the centre of mass is weighted by.
        half = {std::max(half.x, 1e-3f), std::max(half.y, 1e-3f), std::max(half.z, 1e-3f)};
        auto box = std::make_unique<btBoxShape>(ToBullet(half));
        // Bullet's usual margin of 0.04 is too thick for small boxes, so it is held to a fifth of
        // the smallest half size: a half size of 0.05 gets 0.01, one of 0.5 gets 0.04.
        box->setMargin(std::min(0.04f, 0.2f * std::min({half.x, half.y, half.z})));
        volume = 8.0f * half.x * half.y * half.z;
        return box;
    }
    case ColliderShape::Sphere: {
        float r = std::max(static_cast<const SphereCollider&>(collider).radius() * std::max({s.x, s.y, s.z}),
                           1e-3f);
        volume = 4.18879f * r * r * r;
        return std::make_unique<btSphereShape>(r);
    }
    case ColliderShape::Capsule: {
        const auto& capsule = static_cast<const CapsuleCollider&>(collider);
        int axis = static_cast<int>(capsule.direction());
        float along = s[axis];
        float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
        float r = std::max(capsule.radius() * across, 1e-3f);
        // The collider's height includes both caps, Bullet's only the part between them. Height 2
        // and radius 0.5 along Y, stretched by 2 on Y, give 4 - 1 = 3. A capsule shorter than its
        // caps ends up as a sphere.
        float cylinder = std::max(capsule.height() * along - 2.0f * r, 0.0f);
        volume = 3.14159265f * r * r * cylinder + 4.18879f * r * r * r;
        if (axis == 0) {
            return std::make_unique<btCapsuleShapeX>(r, cylinder);
        }
        if (axis == 2) {
            return std::make_unique<btCapsuleShapeZ>(r, cylinder);
        }
        return std::make_unique<btCapsuleShape>(r, cylinder);
    }
    }
    return nullptr;
}

// Drag is a share of the velocity lost per second: over a step of dt the velocity is multiplied by
// 1 - drag * dt (never below zero). Bullet damps by (1 - damping)^dt per step, so this is the damping that
// loses the same share over a step of dt.
float Damping(float drag, float dt) {
    // With drag 0.5 and dt 0.02 the velocity keeps 0.99 per step, so the damping is 1 - 0.99^50,
    // about 0.395. Two substeps of 0.01 lose the same share together. Drag of 1 / dt or more gives
    // damping 1 and stops the body.
    float perStep = std::max(0.0f, 1.0f - drag * dt);
    return std::clamp(1.0f - std::pow(perStep, 1.0f / dt), 0.0f, 1.0f);
}

int Depth(const Transform* t) {
    int depth = 0;
    for (const Transform* p = t->parent(); p; p = p->parent()) {
        ++depth;
    }
    return depth;
}

} // namespace

// Walks up from the collider's own object, so the nearest body wins. A body without a record, such
// as a disabled one, is passed over and the collider goes to the next body above.
Rigidbody* BodyBuilder::FindBody(const Collider* collider) {
    for (GameObject* o = collider->gameObject(); o; o = o->ParentObject()) {
        for (const auto& c : o->components()) {
            auto* body = dynamic_cast<Rigidbody*>(c.get());
            if (body && body->alive() && body->record) {
                return body;
            }
        }
    }
    return nullptr;
}

void BodyBuilder::Add(Rigidbody* body) {
    auto record = std::make_unique<BodyRecord>();
    record->world = owner;
    record->component = body;
    record->id = body->creationIndex();
    // The component holds a plain pointer to the record. It stays valid while the list grows,
    // because the list moves the owning pointers and not the records.
    body->record = record.get();
    bodies.push_back(std::move(record));
    // Colliders already in the world may now belong to this body.
    attachmentsDirty = true;
    orderDirty = true;
}

// Clears each pointer to the record before erasing it, since the erase frees it. TakeOut runs
// while the component is still linked, so the velocity is saved there for the next time it is
// enabled.
void BodyBuilder::Remove(BodyRecord& record) {
    BodyRecord* gone = &record;
    for (auto& other : bodies) {
        std::erase(other->noCollide, gone);
    }
    if (record.inWorld) {
        TakeOut(record);
    }
    for (auto& collider : colliders) {
        if (collider->body == gone) {
            // Left without a body, the collider is attached to one further up or becomes a static
            // object at the next RebuildChanged.
            collider->body = nullptr;
            collider->dirty = true;
        }
    }
    record.component->record = nullptr;
    // Erasing keeps the others sorted, so the order need not be worked out again.
    std::erase(writeOrder, gone);
    std::erase_if(bodies, [gone](const std::unique_ptr<BodyRecord>& r) { return r.get() == gone; });
    attachmentsDirty = true;
}

void BodyBuilder::Add(Collider* collider) {
    auto record = std::make_unique<ColliderRecord>();
    record->world = owner;
    record->component = collider;
    record->id = collider->creationIndex();
    collider->record = record.get();
    colliders.push_back(std::move(record));
    attachmentsDirty = true;
}

void BodyBuilder::Remove(ColliderRecord& record) {
    if (record.objectInWorld) {
        world.removeCollisionObject(record.object.get());
    }
    if (BodyRecord* body = record.body) {
        body->dirty = true;
        std::erase(body->solids, &record);
        std::erase(body->triggers, &record);
        // A trigger has an object of its own and is not part of the body's shape, so its removal
        // leaves the body in the world. The record's flag is used because it tells how the
        // collider was last sorted.
        if (body->inWorld && !record.trigger) {
            // The compound still points at this shape: take the body out until it is rebuilt.
            joints.RemoveConstraintsOf(body);
            TakeOut(*body);
            // A body with a single solid may point straight at that collider's shape, which is
            // freed with the record below. RebuildBody sets a new shape before the body returns to
            // the world.
            body->body->setCollisionShape(nullptr);
            body->compound.reset();
        }
    }
    record.component->record = nullptr;
    ColliderRecord* gone = &record;
    std::erase_if(colliders, [gone](const std::unique_ptr<ColliderRecord>& r) { return r.get() == gone; });
    attachmentsDirty = true;
}

// Unlinks the components as well, so those that outlive the world do not reach freed records and
// answer from their stored values and transforms instead. Velocities are not saved here, unlike in
// TakeOut.
void BodyBuilder::Clear() {
    for (auto& collider : colliders) {
        if (collider->objectInWorld) {
            world.removeCollisionObject(collider->object.get());
        }
        collider->component->record = nullptr;
    }
    for (auto& body : bodies) {
        if (body->inWorld) {
            world.removeRigidBody(body->body.get());
        }
        body->component->record = nullptr;
    }
}

// Expects a body that is in the world. A kinematic body's Bullet velocity only reflects how its
// transform was moved, so it is not saved, and the component keeps what it had.
void BodyBuilder::TakeOut(BodyRecord& record) {
    if (!record.kinematic) {
        record.component->linear = FromBullet(record.body->getLinearVelocity());
        record.component->angular = FromBullet(record.body->getAngularVelocity());
    }
    world.removeRigidBody(record.body.get());
    record.inWorld = false;
}

// RebuildChanged then takes the objects out and adds them again, which makes Bullet form their
// broadphase pairs anew.
void BodyBuilder::RefilterEverything() {
    for (auto& body : bodies) {
        body->dirty = true;
    }
    for (auto& collider : colliders) {
        collider->dirty = true;
    }
}

// First finds each collider's body, then refills the lists from scratch, as a collider can change
// between trigger and solid without changing body.
void BodyBuilder::ResolveAttachments() {
    attachmentsDirty = false;
    for (auto& collider : colliders) {
        Rigidbody* found = FindBody(collider->component);
        BodyRecord* body = found ? found->record : nullptr;
        if (body != collider->body) {
            if (collider->body) {
                // Both bodies change shape: the old one loses this collider and the new one gains
                // it.
                collider->body->dirty = true;
            }
            if (body) {
                body->dirty = true;
            }
            collider->body = body;
            collider->dirty = true;
        }
    }
    for (auto& body : bodies) {
        body->solids.clear();
        body->triggers.clear();
    }
    // The lists follow the order in which the colliders were added. RebuildBody depends on this
    // when it takes the first solid's friction for the whole body.
    for (auto& collider : colliders) {
        collider->trigger = collider->component->isTrigger();
        if (collider->body) {
            (collider->trigger ? collider->body->triggers : collider->body->solids).push_back(collider.get());
        }
    }
}

void BodyBuilder::RebuildChanged() {
    for (auto& body : bodies) {
        // A layer change sets no flag here, so it is found by comparing with the layer of the last
        // build.
        if (!body->dirty && body->component->gameObject()->layer() != body->layer) {
            body->dirty = true;
        }
    }
    for (auto& collider : colliders) {
        if (!collider->dirty && collider->component->gameObject()->layer() != collider->layer) {
            collider->dirty = true;
        }
        if (collider->dirty) {
            // A trigger switched to solid (or back) moves between its body's lists.
            attachmentsDirty = true;
            // Its shape may be part of the body's, so both are rebuilt.
            if (collider->body) {
                collider->body->dirty = true;
            }
        }
    }
    if (attachmentsDirty) {
        ResolveAttachments();
    }
    // Bodies go first: they make the shapes of their solids and mark those colliders dirty, and a
    // trigger's pose in the second loop is taken from its body.
    for (auto& body : bodies) {
        if (body->dirty) {
            RebuildBody(*body);
        }
    }
    for (auto& collider : colliders) {
        if (collider->dirty) {
            RebuildCollider(*collider);
        }
    }
}

// Sorts bodies so that parents come before children. Writing a parent's transform carries its
// children along, so a child written first would end up shifted by the parent's move.
void BodyBuilder::UpdateWriteOrder() {
    if (!orderDirty) {
        return;
    }
    orderDirty = false;
    writeOrder.clear();
    for (auto& body : bodies) {
        body->depth = Depth(body->component->transform());
        writeOrder.push_back(body.get());
    }
    std::stable_sort(writeOrder.begin(), writeOrder.end(),
                     [](const BodyRecord* a, const BodyRecord* b) { return a->depth < b->depth; });
}

void BodyBuilder::RebuildBody(BodyRecord& record) {
    Rigidbody& component = *record.component;
    // Bullet's constraints hold on to the body and are placed relative to its centre of mass,
    // which may move below, so they go before the body is taken out.
    joints.RemoveConstraintsOf(&record);
    if (record.inWorld) {
        // Must come before record.kinematic is updated: TakeOut needs the old state to know
        // whether there is a velocity to save.
        TakeOut(record);
    }
    record.dirty = false;
    record.kinematic = component.isKinematic();
    record.layer = component.gameObject()->layer();
    Transform& transform = *component.transform();
    // The result is not used. Keep the call ahead of the worldVersion read at the end, as in the
    // other methods that record a version.
    transform.localToWorldMatrix();
    Vector3 position = transform.position();
    Quaternion rotation = transform.rotation();
    Quaternion inverse = rotation.Inverse();
    record.seenScale = transform.lossyScale();

    // Each collider's pose in the body's frame, and the volume-weighted centre of the solids.
    struct Placed {
        ColliderRecord* collider;
        Vector3 position;
        Quaternion rotation;
    };
    std::vector<Placed> placed;
    Vector3 weighted;
    float totalVolume = 0.0f;
    auto place = [&](ColliderRecord* collider) {
        Transform& t = *collider->component->transform();
        Vector3 centre = t.TransformPoint(collider->component->center());
        // TransformPoint applies the scale, so the result is in world units along the body's axes.
        // For an unturned body at (10, 0, 0), a centre at (10, 2, 0) becomes (0, 2, 0).
        Placed p{collider, inverse * (centre - position), inverse * t.rotation()};
        placed.push_back(p);
        return p;
    };
    for (ColliderRecord* solid : record.solids) {
        Placed p = place(solid);
        float volume = 0.0f;
        // This frees the collider's previous shape, which is one reason the body has to be out of
        // the world by now.
        solid->shape = MakeShape(*solid->component, solid->component->transform()->lossyScale(), volume);
        solid->layer = solid->component->gameObject()->layer();
        solid->dirty = true; // drops an object it may have had as a static collider or a trigger
        weighted += p.position * volume;
        totalVolume += volume;
    }
    // A volume of 1 at height 0 and one of 3 at height 2 put the centre at height 1.5. Triggers
    // add no weight, and a body without solids keeps its centre at its transform.
    record.comOffset = totalVolume > 0.0f ? weighted / totalVolume : Vector3::zero();
    for (ColliderRecord* trigger : record.triggers) {
        place(trigger);
    }
    // A second pass, because the offset is known only once the solids have been weighed.
    for (const Placed& p : placed) {
        p.collider->local = btTransform(ToBullet(p.rotation), ToBullet(p.position - record.comOffset));
    }

    btCollisionShape* shape = nullptr;
    record.compound.reset();
    // Solids are placed first, so the front entry is the single solid. The centre of mass is then
    // its own centre, which leaves no offset; if it is not turned either, its shape serves
    // directly and no compound is needed.
    if (record.solids.size() == 1 &&
        Quaternion::Angle(placed.front().rotation, Quaternion::identity()) < 1e-3f) {
        shape = record.solids.front()->shape.get();
    } else if (!record.solids.empty()) {
        record.compound = std::make_unique<btCompoundShape>(false, static_cast<int>(record.solids.size()));
        for (ColliderRecord* solid : record.solids) {
            record.compound->addChildShape(solid->local, solid->shape.get());
        }
        shape = record.compound.get();
    } else {
        // A Bullet body needs a shape even without solids. The empty one touches nothing, yet the
        // body can still fall and take forces.
        if (!record.placeholder) {
            record.placeholder = std::make_unique<btEmptyShape>();
        }
        shape = record.placeholder.get();
    }

    // Bullet reads mass 0 as immovable, so a dynamic body is kept just above it.
    float mass = std::max(component.mass(), 1e-4f);
    btVector3 inertia(0, 0, 0);
    if (!record.solids.empty()) {
        shape->calculateLocalInertia(mass, inertia);
    } else {
        // An empty shape offers no usable inertia, and Bullet treats zero as unable to turn, so a
        // small value in proportion to the mass is used: 0.008 per axis for mass 2.
        inertia = btVector3(1, 1, 1) * (0.004f * mass);
    }
    btTransform pose(ToBullet(rotation), ToBullet(position + rotation * record.comOffset));
    // The Bullet body is made once and reused by later rebuilds, so settings from the last build
    // must be overwritten or cleared below.
    if (!record.body) {
        btRigidBody::btRigidBodyConstructionInfo info(record.kinematic ? 0.0f : mass, nullptr, shape,
                                                      record.kinematic ? btVector3(0, 0, 0) : inertia);
        info.m_startWorldTransform = pose;
        record.body = std::make_unique<btRigidBody>(info);
        // The index tells bodies from colliders, and so which record type the user pointer leads
        // to.
        record.body->setUserIndex(OBJECT_BODY);
        record.body->setUserPointer(&record);
    } else {
        record.body->setCollisionShape(shape);
    }
    btRigidBody& body = *record.body;
    body.setWorldTransform(pose);
    body.setInterpolationWorldTransform(pose);
    int flags = body.getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (record.kinematic) {
        // Mass 0 makes Bullet flag the body static; setting the flags afterwards leaves it
        // kinematic instead.
        body.setMassProps(0.0f, btVector3(0, 0, 0));
        body.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        // Bullet derives a kinematic body's velocity from its moves only while it is awake, so it
        // may not fall asleep.
        body.forceActivationState(DISABLE_DEACTIVATION);
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
    } else {
        body.setCollisionFlags(flags);
        body.setMassProps(mass, inertia);
        // Forced, because the plain setter cannot lead out of DISABLE_DEACTIVATION, which a
        // formerly kinematic body still has.
        body.forceActivationState(component.sleepRequested ? ISLAND_SLEEPING : ACTIVE_TAG);
        body.setDeactivationTime(0.0f);
    }
    // The world inertia depends on the mass and rotation just set, and AddTorque reads it.
    body.updateInertiaTensor();
    body.setFriction(record.solids.empty() ? 0.6f
                                           : record.solids.front()->component->material().dynamicFriction);
    body.setDamping(Damping(component.drag(), Time::FIXED_DELTA_TIME),
                    Damping(component.angularDrag(), Time::FIXED_DELTA_TIME));
    body.setSleepingThresholds(settings.sleepLinearSpeed, settings.sleepAngularSpeed);
    RigidbodyConstraints frozen = component.constraints();
    // A factor of 0 cancels motion along that world axis, 1 leaves it free.
    body.setLinearFactor(btVector3(HasConstraint(frozen, RigidbodyConstraints::FreezePositionX) ? 0 : 1,
                                   HasConstraint(frozen, RigidbodyConstraints::FreezePositionY) ? 0 : 1,
                                   HasConstraint(frozen, RigidbodyConstraints::FreezePositionZ) ? 0 : 1));
    body.setAngularFactor(btVector3(HasConstraint(frozen, RigidbodyConstraints::FreezeRotationX) ? 0 : 1,
                                    HasConstraint(frozen, RigidbodyConstraints::FreezeRotationY) ? 0 : 1,
                                    HasConstraint(frozen, RigidbodyConstraints::FreezeRotationZ) ? 0 : 1));
    if (component.continuousCollision() && !record.solids.empty()) {
        btVector3 min;
        btVector3 max;
        shape->getAabb(btTransform::getIdentity(), min, max);
        btVector3 extent = (max - min) * 0.5f;
        float smallest = std::min({extent.x(), extent.y(), extent.z()});
        // Sweeping starts once a step moves the body more than half its smallest half size. Half
        // sizes of 0.1, 0.5 and 0.5 give a threshold of 0.05 and a swept sphere of 0.08, which
        // fits inside the body.
        body.setCcdMotionThreshold(smallest * 0.5f);
        body.setCcdSweptSphereRadius(smallest * 0.8f);
    } else {
        // A threshold of 0 turns sweeping off, including what an earlier build had set.
        body.setCcdMotionThreshold(0.0f);
    }
    // Set before the body is added, because addRigidBody gives it the world's gravity unless this
    // flag is there.
    if (component.useGravity()) {
        body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    } else {
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    }
    world.addRigidBody(&body);
    if (!component.useGravity()) {
        // The reused body still holds the gravity of its last build, and the flag alone does not
        // clear it.
        body.setGravity(btVector3(0, 0, 0));
    }
    // Gives back what TakeOut saved, or what SetVelocity stored meanwhile, so a rebuild does not
    // interrupt the motion.
    if (!record.kinematic) {
        body.setLinearVelocity(ToBullet(component.linear));
        body.setAngularVelocity(ToBullet(component.angular));
    }
    record.inWorld = true;
    // Otherwise SyncFromTransforms would take the pose just used for a new move.
    record.seenVersion = transform.worldVersion();
    record.stepVelocity = Vector3::zero();
    orderDirty = true;
}

// Makes the separate Bullet object of a trigger or of a solid without a body. A solid on a body
// needs none, as the body carries its shape.
void BodyBuilder::RebuildCollider(ColliderRecord& record) {
    record.dirty = false;
    Collider& component = *record.component;
    record.trigger = component.isTrigger();
    record.layer = component.gameObject()->layer();
    bool ownObject = record.trigger || !record.body;
    if (record.objectInWorld) {
        world.removeCollisionObject(record.object.get());
        record.objectInWorld = false;
    }
    if (!ownObject) {
        // The shape is left alone here: RebuildBody has just made it and the body points at it.
        record.object.reset();
        return;
    }
    Transform& t = *component.transform();
    t.localToWorldMatrix();
    record.seenScale = t.lossyScale();
    float volume = 0.0f;
    record.shape = MakeShape(component, record.seenScale, volume);
    if (!record.object) {
        record.object = std::make_unique<btCollisionObject>();
        record.object->setUserIndex(OBJECT_COLLIDER);
        record.object->setUserPointer(&record);
    }
    btCollisionObject& object = *record.object;
    object.setCollisionShape(record.shape.get());
    object.setFriction(component.material().dynamicFriction);
    object.setRestitution(component.material().bounciness);
    // A trigger reports overlaps without pushing. It is kept awake because Bullet skips pairs in
    // which both sides sleep, and it would then miss a sleeping body.
    if (record.trigger) {
        object.setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE |
                                 btCollisionObject::CF_KINEMATIC_OBJECT);
        object.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        object.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                 btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
        // Marked asleep, a static collider costs no contact work against sleeping bodies; an awake
        // body still brings the pair to life.
        object.forceActivationState(ISLAND_SLEEPING);
    }
    object.setWorldTransform(ColliderPose(record));
    // Bullet puts kinematic bodies in its static group. The default group with a full mask keeps
    // the group bits from ruling out pairs with them.
    world.addCollisionObject(&object, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    record.objectInWorld = true;
    record.seenVersion = t.worldVersion();
}

// A collider on a body follows the Bullet pose, which can be ahead of the transform until
// WriteBack has run.
btTransform BodyBuilder::ColliderPose(const ColliderRecord& record) const {
    if (record.body && record.body->inWorld) {
        return record.body->body->getWorldTransform() * record.local;
    }
    const Transform& t = *record.component->transform();
    return btTransform(ToBullet(t.rotation()), ToBullet(t.TransformPoint(record.component->center())));
}

void BodyBuilder::SyncFromTransforms(float dt) {
    for (auto& record : bodies) {
        if (!record->inWorld) {
            continue;
        }
        Transform& t = *record->component->transform();
        btRigidBody& body = *record->body;
        // An unchanged version means nothing moved the transform since it was last read or written
        // here, so Bullet's pose stands.
        if (t.worldVersion() == record->seenVersion) {
            if (record->kinematic) {
                record->stepVelocity = Vector3::zero();
            }
            continue;
        }
        t.localToWorldMatrix();
        record->seenVersion = t.worldVersion();
        Vector3 position = t.position();
        Quaternion rotation = t.rotation();
        btTransform pose(ToBullet(rotation), ToBullet(position + rotation * record->comOffset));
        if (record->kinematic) {
            // Read before the new pose replaces the old one: a move of 0.1 in 0.02 seconds is 5
            // units per second. The interpolation pose is not set for kinematic bodies, as Bullet
            // measures the move from it.
            record->stepVelocity = FromBullet(pose.getOrigin() - body.getWorldTransform().getOrigin()) / dt;
            // Bullet works out the kinematic body's velocity from the move.
            body.setWorldTransform(pose);
        } else {
            body.setWorldTransform(pose);
            // A dynamic body is teleported, so both poses jump together and no motion is left
            // between them.
            body.setInterpolationWorldTransform(pose);
            body.activate(true);
        }
    }
    for (auto& record : colliders) {
        if (!record->objectInWorld) {
            continue;
        }
        if (record->body) {
            // Runs after the loop over the bodies, so triggers get the poses those have just
            // taken.
            record->object->setWorldTransform(record->body->body->getWorldTransform() * record->local);
            continue;
        }
        Transform& t = *record->component->transform();
        if (t.worldVersion() == record->seenVersion) {
            continue;
        }
        t.localToWorldMatrix();
        record->seenVersion = t.worldVersion();
        Vector3 scale = t.lossyScale();
        // The scale is built into the shape, so a change beyond about 0.00001 needs a new one.
        // RebuildCollider also records the version and sets the pose.
        if ((scale - record->seenScale).sqrMagnitude() > 1e-10f) {
            RebuildCollider(*record);
            continue;
        }
        record->object->setWorldTransform(ColliderPose(*record));
        // A static collider is marked asleep, so its broadphase box is refreshed here and not left
        // to Bullet's pass over active objects.
        world.updateSingleAabb(record->object.get());
    }
}

void BodyBuilder::ApplyPending() {
    for (auto& record : bodies) {
        Rigidbody& c = *record->component;
        if (!record->inWorld || record->kinematic) {
            // Dropped, not kept, so that forces gathered earlier do not all act at once when the
            // body becomes dynamic or joins the world.
            c.hasPending = false;
            c.pendingForce = c.pendingTorque = c.pendingImpulse = c.pendingAngularImpulse = Vector3::zero();
            continue;
        }
        btRigidBody& body = *record->body;
        if (c.hasPending) {
            // Forces add up in Bullet and act over the step; the impulses below change the
            // velocity at once.
            body.applyCentralForce(ToBullet(c.pendingForce));
            body.applyTorque(ToBullet(c.pendingTorque));
            body.applyCentralImpulse(ToBullet(c.pendingImpulse));
            body.applyTorqueImpulse(ToBullet(c.pendingAngularImpulse));
            body.activate(true);
            c.hasPending = false;
            c.pendingForce = c.pendingTorque = c.pendingImpulse = c.pendingAngularImpulse = Vector3::zero();
        }
        // Comes after the forces because a request still set was made later than the last AddForce
        // or AddTorque, both of which clear it.
        if (c.sleepRequested) {
            c.sleepRequested = false;
            body.setActivationState(ISLAND_SLEEPING);
            body.setLinearVelocity(btVector3(0, 0, 0));
            body.setAngularVelocity(btVector3(0, 0, 0));
        }
        // Spin is held before the step, so that an impulse far off a small body's centre cannot whirl it
        // through its joints within one step.
        float maxSpin = c.maxAngularVelocity();
        btVector3 spin = body.getAngularVelocity();
        // Squares are compared to avoid a root. With a limit of 7, a spin of 14 is scaled by 0.5,
        // which keeps its axis.
        if (maxSpin > 0.0f && spin.length2() > maxSpin * maxSpin) {
            body.setAngularVelocity(spin * (maxSpin / spin.length()));
        }
        // Taken after the impulses and the spin limit, so it holds the speed going into the step,
        // without the forces still to act.
        record->stepVelocity = FromBullet(body.getLinearVelocity());
    }
}

void BodyBuilder::WriteBack() {
    for (BodyRecord* record : writeOrder) {
        if (!record->inWorld || record->kinematic) {
            continue;
        }
        btRigidBody& body = *record->body;
        Transform& t = *record->component->transform();
        // A sleeping body is written again only when a body above it moved it.
        if (!body.isActive() && t.worldVersion() == record->seenVersion) {
            continue;
        }
        const btTransform& pose = body.getWorldTransform();
        Quaternion rotation = FromBullet(pose.getRotation());
        // Undoes the shift to the centre of mass that RebuildBody and SyncFromTransforms add.
        Vector3 position = FromBullet(pose.getOrigin()) - rotation * record->comOffset;
        t.SetPositionAndRotation(position, rotation);
        t.localToWorldMatrix();
        // Marks this write as known, so the next SyncFromTransforms does not treat it as a
        // teleport and wake the body.
        record->seenVersion = t.worldVersion();
    }
}

} // namespace engine::physics_detail
