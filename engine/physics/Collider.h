#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vector3.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicMaterial.h"

namespace engine {

class Rigidbody;
class PhysicsWorld;
namespace physics_detail {
struct ColliderRecord;
class BodyBuilder;
class ContactTracker;
} // namespace physics_detail

enum class ColliderShape { Box, Sphere, Capsule };

/// A collision shape on an object. It moves with the nearest Rigidbody on its object or above it (several
/// colliders of one body make a compound body); without one it is static and follows its transform.
/// A trigger reports overlaps through OnTriggerEnter, OnTriggerStay and OnTriggerExit and pushes nothing;
/// a trigger or a contact needs a Rigidbody on at least one side.
class Collider : public Component {
public:
    Collider() = default;
    Collider(const Collider& other);
    ~Collider() override;

    bool isTrigger() const { return trigger; }
    void SetIsTrigger(bool isTrigger);
    const PhysicMaterial& material() const { return surface; }
    void SetMaterial(const PhysicMaterial& material);
    /// Centre of the shape in the object's local space.
    Vector3 center() const { return centre; }
    void SetCenter(const Vector3& center);

    /// The body this collider moves with, or null for a static collider.
    Rigidbody* attachedRigidbody() const;
    virtual ColliderShape shape() const = 0;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    /// Size, centre or kind changed: the shape is rebuilt before the next step.
    void ShapeChanged();

private:
    friend class PhysicsWorld;
    friend class physics_detail::BodyBuilder;
    friend class physics_detail::ContactTracker;

    bool trigger = false;
    PhysicMaterial surface;
    Vector3 centre;
    physics_detail::ColliderRecord* record = nullptr;
};

} // namespace engine
