#pragma once

#include "engine/physics/Collider.h"

namespace engine {

/// A sphere around `center`; its radius is scaled by the largest axis of the object's scale.
class SphereCollider : public Collider {
public:
    float radius() const { return sphereRadius; }
    void SetRadius(float radius) {
        sphereRadius = radius;
        ShapeChanged();
    }
    ColliderShape shape() const override { return ColliderShape::Sphere; }

private:
    float sphereRadius = 0.5f;
};

} // namespace engine
