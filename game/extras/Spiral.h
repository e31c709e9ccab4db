#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vector3.h"

namespace engine {
class Material;
}

/// One rising spiral of reversed gravity: in half a second it rises, stretches sideways, flattens and fades,
/// then destroys itself.
class Spiral : public engine::Component {
public:
    /// Local height reached at the end.
    float finalY = 13.0f;
    float finalScaleX = 13.0f;
    float finalScaleYZ = 1.6f;
    float finalAlpha = 0.5f;
    /// Progress per second.
    float lerpSpeed = 2.0f;
    /// Progress, 0 to 1.
    float lerpValue = 0.0f;
    engine::Vector3 startingScale;

    void Start() override;
    void Update() override;

private:
    /// The spiral's own material, taken from its renderer.
    engine::Material* myMaterial = nullptr;
};
