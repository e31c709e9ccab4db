#pragma once

#include "engine/physics/Collider.h"

namespace engine {

/// The local axis a capsule lies along.
enum class CapsuleDirection { X = 0, Y = 1, Z = 2 };

/// A capsule around `center`: `height` is the full length along `direction`, caps included; the radius is
/// scaled by the larger of the other two axes of the object's scale.
class CapsuleCollider : public Collider {
public:
    float radius() const { return capsuleRadius; }
    void SetRadius(float radius) {
        capsuleRadius = radius;
        ShapeChanged();
    }
    float height() const { return capsuleHeight; }
    void SetHeight(float height) {
        capsuleHeight = height;
        ShapeChanged();
    }
    CapsuleDirection direction() const { return axis; }
    void SetDirection(CapsuleDirection direction) {
        axis = direction;
        ShapeChanged();
    }
    ColliderShape shape() const override { return ColliderShape::Capsule; }

    /// The capsule in world space: the two ends of its inner segment and its radius.
    void WorldSegment(Vector3& from, Vector3& to, float& worldRadius) const;

private:
    float capsuleRadius = 0.5f;
    float capsuleHeight = 2.0f;
    CapsuleDirection axis = CapsuleDirection::Y;
};

} // namespace engine
