#pragma once

#include "engine/core/Component.h"

/// A leaf carried by the wind: it flies straight along x, turning, and is gone after its time. It keeps the
/// direction it was given when the wind reverses.
class Leaf : public engine::Component {
public:
    /// World units per second along x.
    float moveSpeed = 10.0f;
    /// Degrees per second about the leaf's own z axis.
    float rotationSpeed = 10.0f;
    /// +1 or -1.
    float direction = 1.0f;
    /// Seconds before the leaf is destroyed.
    float totalDuration = 4.0f;
    bool shouldRotate = true;
    float currentDuration = 0.0f;

    void Update() override;

    void SetDirection(float value) { direction = value; }
};
