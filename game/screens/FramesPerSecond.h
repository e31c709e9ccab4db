#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Text;
} // namespace engine

/// A development readout of the frame rate, averaged over `updateInterval` seconds, on the interface text
/// or the 3D text of its own object.
class FramesPerSecond : public engine::Component {
public:
    /// Seconds between readings.
    float updateInterval = 0.5f;
    float accum = 0.0f;
    int frames = 0;
    float timeLeft = 0.0f;
    float FPS = 0.0f;

    void Start() override;
    void Update() override;

private:
    engine::Ref<engine::Text> text;
    /// A 3D text on the object, when it has no interface text.
    engine::Ref<engine::Component> textMesh;
};
