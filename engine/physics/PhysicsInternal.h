#pragma once

// The Bullet side of the physics components, shared by this module's .cpp files and never included from a
// public header.

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

#include <BulletSoftBody/btSoftBody.h>
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Cloth;
class Collider;
class Joint;
class PhysicsWorld;
class Rigidbody;

namespace physics_detail {

/// Stored in btCollisionObject::userIndex to tell what its user pointer is.
enum ObjectKind : int { OBJECT_NONE = 0, OBJECT_BODY = 1, OBJECT_COLLIDER = 2 };

struct BodyRecord;

struct ColliderRecord {
    PhysicsWorld* world = nullptr;
    Collider* component = nullptr;
    std::uint64_t id = 0;
    /// The body it moves with; null for a static collider.
    BodyRecord* body = nullptr;
    bool trigger = false;
    bool dirty = true;
    int layer = 0;
    std::unique_ptr<btCollisionShape> shape;
    /// Static solids and every trigger have an object of their own; solids of a body are part of its shape.
    std::unique_ptr<btCollisionObject> object;
    bool objectInWorld = false;
    /// Pose relative to the body's centre-of-mass frame.
    btTransform local = btTransform::getIdentity();
    std::uint64_t seenVersion = 0;
    Vector3 seenScale;
};

struct BodyRecord {
    PhysicsWorld* world = nullptr;
    Rigidbody* component = nullptr;
    std::uint64_t id = 0;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btCollisionShape> placeholder;
    /// Solids in the order of the compound's children, then the triggers that ride along.
    std::vector<ColliderRecord*> solids;
    std::vector<ColliderRecord*> triggers;
    /// Bodies joined to this one by a joint that keeps them from colliding.
    std::vector<BodyRecord*> noCollide;
    /// Centre of mass from the transform's origin, along the transform's axes, in world units.
    Vector3 comOffset;
    bool dirty = true;
    bool inWorld = false;
    bool kinematic = false;
    int layer = 0;
    std::uint64_t seenVersion = 0;
    Vector3 seenScale;
    /// Linear velocity going into the last step (for kinematic bodies, the velocity of their transform).
    Vector3 stepVelocity;
    int depth = 0;
};

struct JointRecord {
    PhysicsWorld* world = nullptr;
    Joint* component = nullptr;
    BodyRecord* a = nullptr;
    BodyRecord* b = nullptr;
    std::unique_ptr<btTypedConstraint> constraint;
    /// Joint frames in each body's transform frame (rotation only, world units).
    btTransform frameA = btTransform::getIdentity();
    btTransform frameB = btTransform::getIdentity();
    bool inWorld = false;
    bool dirty = true;
    bool warned = false;
};

struct ClothRecord {
    PhysicsWorld* world = nullptr;
    Cloth* component = nullptr;
    /// Gravity and outside forces on the free vertices, for the next step.
    btVector3 gravity = btVector3(0, 0, 0);
    /// The soft body's nodes and links; it is stepped by the cloth simulation, never by a Bullet world.
    btSoftBodyWorldInfo info;
    std::unique_ptr<btSoftBody> body;
    std::vector<int> pins;
    /// For every vertex: the pin its tether holds it to (an index into pins) or -1, and the tether length.
    std::vector<int> tetherPin;
    std::vector<float> tetherLength;
    bool dirty = true;
};

inline btVector3 ToBullet(const Vector3& v) {
    return {v.x, v.y, v.z};
}
inline Vector3 FromBullet(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBullet(const Quaternion& q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quaternion FromBullet(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}

} // namespace physics_detail
} // namespace engine
