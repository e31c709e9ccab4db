#pragma once

#include "engine/physics/Collider.h"

namespace engine {

/// A box of `size` (local units, scaled by the object's scale) around `center`.
class BoxCollider : public Collider {
public:
    Vector3 size() const { return extent; }
    void SetSize(const Vector3& size) {
        extent = size;
        ShapeChanged();
    }
    ColliderShape shape() const override { return ColliderShape::Box; }

private:
    Vector3 extent = Vector3::one();
};

} // namespace engine
