#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Vector3.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

class PhysicsWorld;
namespace physics_detail {
struct JointRecord;
class JointBuilder;
} // namespace physics_detail

enum class JointKind { Character, Hinge, Fixed };

/// Ties the Rigidbody on this object to `connectedBody` (or to a fixed point in the world when null).
/// The settings are read when the joint is made, at the first step after it is enabled and both bodies
/// are in the world; the pose at that moment is the joint's rest pose.
class Joint : public Component {
public:
    Joint() = default;
    Joint(const Joint& other);
    ~Joint() override;

    Ref<Rigidbody> connectedBody;
    /// Where the joint sits, in this object's local space.
    Vector3 anchor;
    /// The main axis in this object's local space: the twist axis of a character joint, a hinge's axis.
    Vector3 axis = Vector3::right();
    /// Take the connected anchor from the rest pose; otherwise `connectedAnchor` is used.
    bool autoConfigureConnectedAnchor = true;
    /// The anchor in the connected body's local space (world space without one).
    Vector3 connectedAnchor;
    /// Let the two bodies collide with each other.
    bool enableCollision = false;

    virtual JointKind kind() const = 0;
    /// Whether the joint is in the simulation now.
    bool active() const;

    void OnEnable() override;
    void OnDisable() override;

protected:
    physics_detail::JointRecord* record() const { return joint; }

private:
    friend class PhysicsWorld;
    friend class physics_detail::JointBuilder;
    physics_detail::JointRecord* joint = nullptr;
};

} // namespace engine
