#pragma once

#include "engine/core/Vector3.h"

#include <vector>

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

/// One point where two colliders touch, as seen by the object receiving the callback.
struct ContactPoint {
    Vector3 point;
    /// Points away from the other collider, towards this one.
    Vector3 normal;
    /// Negative while the shapes overlap.
    float separation = 0.0f;
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

/// A contact between two solid colliders, handed to OnCollisionEnter, OnCollisionStay and OnCollisionExit.
/// The pointers are valid during the callback only.
struct Collision {
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;
    Transform* transform = nullptr;
    /// The other collider's body, or null when it is static.
    Rigidbody* rigidbody = nullptr;
    /// The other body's velocity minus this one's, taken before the step that found the contact.
    Vector3 relativeVelocity;
    /// The impulse the step applied to this object at the contact, summed over its points.
    Vector3 impulse;
    /// Empty in OnCollisionExit.
    std::vector<ContactPoint> contacts;
};

} // namespace engine
