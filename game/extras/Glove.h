#pragma once

#include "engine/core/Component.h"

/// The boxing glove on the hoop: it spins about its own z axis while its group is shown, one way without
/// wind and the wind's way while it blows.
class Glove : public engine::Component {
public:
    /// Degrees per second.
    static constexpr float SPIN_SPEED = 130.0f;

    void Update() override;

    /// Degrees per second of the spin for a wind along x (0: no wind).
    static float SpinSpeed(float windX);
};
