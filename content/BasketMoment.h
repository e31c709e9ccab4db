#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Vector3.h"

namespace engine {
class ParticleSystem;
}

/// A basket at the hoop: a burst of sparks from the ring, the ring shaking on its bracket and the net
/// snapping down as if the body had swished through it.
class BasketMoment : public engine::Component {
public:
    /// Sparks burst from here; it sits at the ring and follows the hoop.
    engine::Ref<engine::ParticleSystem> burst;
    int sparks = 45;
    /// Seconds the ring shakes, and how far it turns at first, degrees.
    float shakeTime = 0.7f;
    float shakeDegrees = 9.0f;
    /// Seconds and strength (units per second squared, downwards) of the net's snap.
    float swishTime = 0.25f;
    float swishPull = 45.0f;

    void Start() override;
    void LateUpdate() override;
    /// Seconds since the last basket, negative before any.
    float SinceBasket() const;

private:
    float basketAt = -1.0f;
    bool swishing = false;
    engine::Vector3 ringRest;
    bool haveRingRest = false;
};
