#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vector3.h"

/// On a character's chest: a soft muscle that turns the trunk back towards upright (towards the floor's
/// up, which reversed gravity turns over) for a moment after each jolt that throws it upwards, so a single
/// jump is a hop that lands on its feet rather than a flip onto the head. A body at rest is left alone.
class Balance : public engine::Component {
public:
    /// Torque per radian of tilt.
    float strength = 60.0f;
    /// Torque per radian per second of turn, against the turning.
    float damping = 6.0f;
    /// A change of the trunk's velocity in one step at least this big (units per second) is a jolt.
    float jolt = 2.0f;
    /// Seconds the muscle works after a jolt.
    float holdFor = 1.0f;

    void FixedUpdate() override;

private:
    engine::Vector3 lastVelocity;
    float holding = 0.0f;
};
