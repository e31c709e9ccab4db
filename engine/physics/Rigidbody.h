#pragma once

#include "engine/core/Component.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

#include <cstdint>

namespace engine {

class PhysicsWorld;
namespace physics_detail {
struct BodyRecord;
class BodyBuilder;
class JointBuilder;
class ClothSimulation;
} // namespace physics_detail

/// How AddForce reads its vector: a force (newtons, over the next step), an acceleration (over the next
/// step, whatever the mass), an impulse (an instant change of momentum) or an instant change of velocity.
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

/// Axes a body may not move or turn along, in world space; combine with |.
enum class RigidbodyConstraints : std::uint32_t {
    None = 0,
    FreezePositionX = 1u << 1,
    FreezePositionY = 1u << 2,
    FreezePositionZ = 1u << 3,
    FreezeRotationX = 1u << 4,
    FreezeRotationY = 1u << 5,
    FreezeRotationZ = 1u << 6,
    FreezePosition = (1u << 1) | (1u << 2) | (1u << 3),
    FreezeRotation = (1u << 4) | (1u << 5) | (1u << 6),
    FreezeAll = (1u << 1) | (1u << 2) | (1u << 3) | (1u << 4) | (1u << 5) | (1u << 6),
};

constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
constexpr bool HasConstraint(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (static_cast<std::uint32_t>(set) & static_cast<std::uint32_t>(flag)) != 0;
}

/// A body moved by physics. Dynamic bodies write their pose to the transform after every step (moving the
/// transform teleports the body); kinematic bodies follow their transform and push dynamic ones. The
/// colliders on its object and below it (down to the next body) make its shape.
class Rigidbody : public Component {
public:
    Rigidbody() = default;
    Rigidbody(const Rigidbody& other);
    ~Rigidbody() override;

    float mass() const { return bodyMass; }
    void SetMass(float mass);
    /// Linear damping per second: the speed loses about `drag` × speed each second.
    float drag() const { return linearDrag; }
    void SetDrag(float drag);
    float angularDrag() const { return spinDrag; }
    void SetAngularDrag(float angularDrag);
    bool isKinematic() const { return kinematic; }
    void SetIsKinematic(bool isKinematic);
    bool useGravity() const { return gravity; }
    void SetUseGravity(bool useGravity);
    RigidbodyConstraints constraints() const { return frozen; }
    void SetConstraints(RigidbodyConstraints constraints);
    /// Sweeps fast bodies so that they do not pass through thin colliders.
    bool continuousCollision() const { return continuous; }
    void SetContinuousCollision(bool continuous);
    /// Spin is held below this many radians per second going into each step (0: no limit).
    float maxAngularVelocity() const { return maxSpin; }
    void SetMaxAngularVelocity(float radiansPerSecond) { maxSpin = radiansPerSecond; }

    /// Velocity of the centre of mass, units per second.
    Vector3 velocity() const;
    void SetVelocity(const Vector3& velocity);
    /// Radians per second about each world axis.
    Vector3 angularVelocity() const;
    void SetAngularVelocity(const Vector3& angularVelocity);

    /// The body's pose (its transform's, once the step has written it back). Setting it moves the body
    /// alone: bodies below it in the hierarchy stay where they are, and the transform follows after the
    /// next step. A kinematic body is moved through its transform.
    Vector3 position() const;
    void SetPosition(const Vector3& position);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& rotation);
    Vector3 worldCenterOfMass() const;

    /// Forces act on the next step; impulses and velocity changes are applied before it. Kinematic bodies
    /// ignore them.
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    /// As AddForce at a world point, which also turns the body.
    void AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);

    void WakeUp();
    void Sleep();
    bool IsSleeping() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    friend class physics_detail::BodyBuilder;
    friend class physics_detail::JointBuilder;
    friend class physics_detail::ClothSimulation;

    void Changed();

    float bodyMass = 1.0f;
    float linearDrag = 0.0f;
    float spinDrag = 0.05f;
    bool kinematic = false;
    bool gravity = true;
    bool continuous = false;
    float maxSpin = 7.0f;
    RigidbodyConstraints frozen = RigidbodyConstraints::None;
    // Kept while the body is not in a world, and carried across rebuilds.
    Vector3 linear;
    Vector3 angular;
    // Gathered until the next step: forces over the step, impulses at its start.
    Vector3 pendingForce;
    Vector3 pendingTorque;
    Vector3 pendingImpulse;
    Vector3 pendingAngularImpulse;
    bool hasPending = false;
    bool sleepRequested = false;
    physics_detail::BodyRecord* record = nullptr;
};

} // namespace engine
