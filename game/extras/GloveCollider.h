#pragma once

#include "engine/core/Component.h"

/// The glove's solid shape: a character part that runs into it is punched back the way it came.
class GloveCollider : public engine::Component {
public:
    /// Size of the punch, an impulse against the direction in which the character met the glove.
    static constexpr float PUNCH_IMPULSE = 330.0f;

    void OnCollisionEnter(const engine::Collision& collision) override;
};
