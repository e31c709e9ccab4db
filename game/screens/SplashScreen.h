#pragma once

#include "engine/core/Component.h"

/// The splash picture over the first screen at launch: it leaves `initialDelayTime` seconds after the
/// start-up controller began, and the screens' first animations and routines wait for it.
class SplashScreen : public engine::Component {
public:
    float initialDelayTime = 2.0f;

    void Start() override;
    void Update() override;
};
