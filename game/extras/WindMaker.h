#pragma once

#include "engine/core/Component.h"
#include "engine/core/Prefab.h"
#include "engine/core/Vector2.h"

#include <vector>

/// Sends leaves across the court while the wind blows, each from the side the wind comes from at a random
/// height. Leaves are its children and destroy themselves.
class WindMaker : public engine::Component {
public:
    /// Set when the object starts; cleared when it is destroyed.
    static WindMaker* instance;

    /// Leaf templates; each carries a Leaf.
    std::vector<engine::Prefab> windObjects;
    /// Range of the random pause between two leaves, seconds (x min, y max).
    engine::Vector2 delayMinMax{0.2f, 0.5f};
    float currentDelay = 0.0f;
    /// Seconds since the last leaf; kept while the wind is off.
    float currentTime = 0.0f;
    /// +1 or -1: the side the wind blows towards.
    float direction = 1.0f;
    bool activated = false;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void Activate() { activated = true; }
    void Deactivate() { activated = false; }
    void SetDirection(float value) { direction = value; }
};
