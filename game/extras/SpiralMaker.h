#pragma once

#include "engine/core/Component.h"
#include "engine/core/Prefab.h"

/// Sends a rising spiral over the court every second while gravity is reversed. Spirals are its children
/// and destroy themselves.
class SpiralMaker : public engine::Component {
public:
    /// Set when the object starts; cleared when it is destroyed.
    static SpiralMaker* instance;

    /// The spiral template; it carries a Spiral.
    engine::Prefab spiral;
    /// Seconds between two spirals.
    float delayBetweenSpirals = 1.0f;
    /// Seconds since the last spiral; kept while spirals are off.
    float currentTime = 0.0f;
    /// Set by the modifier schedule while gravity is reversed.
    bool activated = false;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void Activate() { activated = true; }
    void Deactivate() { activated = false; }
};
