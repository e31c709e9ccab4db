#pragma once

#include "engine/core/Component.h"

/// On a character's chest: a soft muscle that turns the trunk back towards upright (towards the floor's
/// up, which reversed gravity turns over), so a single jump is a hop that lands on its feet rather than a
/// flip onto the head. Weak against the jumps that follow each other: a body thrown hard still tumbles.
class Balance : public engine::Component {
public:
    /// Torque per radian of tilt.
    float strength = 60.0f;
    /// Torque per radian per second of turn, against the turning.
    float damping = 6.0f;

    void FixedUpdate() override;
};
