#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class EventSystem;
class Graphic;
} // namespace engine

/// Clicks once for every button press: the event system on the same object selects the pressed button.
class ButtonEventDetector : public engine::Component {
public:
    engine::Ref<engine::EventSystem> myEventSystem;
    void Start() override;
    void Update() override;
};

/// Turns its object endlessly about its own z axis.
class RotateElement : public engine::Component {
public:
    /// Degrees per second.
    float rotationSpeed = 90.0f;
    void Update() override;
};

/// Pulses its image's opacity between 0.15 and 0.55.
class PanelGlow : public engine::Component {
public:
    engine::Ref<engine::Graphic> myRawImage;
    void Start() override;
    void Update() override;
};

/// A line of light that sweeps across a trophy from left to right, again and again.
class ShineLine : public engine::Component {
public:
    /// Sweep progress, 0 to 1.
    float t = 0.0f;
    void Start() override;
    void Update() override;
};

/// Turns slowly and twinkles between a fifth of its size and its full size.
class Sparkle : public engine::Component {
public:
    /// Seconds; sparkles with different offsets pulse out of step.
    float timeOffset = 0.0f;
    void Update() override;
};

/// Removes the start-up splash picture once it has been shown for its delay, and tells the screens.
class SplashScreen : public engine::Component {
public:
    /// Seconds.
    float initialDelayTime = 2.0f;
    void Start() override;
    void Update() override;
};
