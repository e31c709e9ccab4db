#pragma once

#include "engine/core/Component.h"

/// Spins a decoration of a hoop about its local y axis.
class HoopRotater : public engine::Component {
public:
    /// Degrees per second.
    float rotationSpeed = 50.0f;

    void Update() override;
};
