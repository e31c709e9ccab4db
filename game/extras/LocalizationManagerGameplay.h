#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Transform;
}

/// Puts the match screen's localised texts in place when the match scene starts.
class LocalizationManagerGameplay : public engine::Component {
public:
    /// Where "HUD/CopChaseStarted" is found; set by the scene.
    engine::Ref<engine::Transform> canvas;
    bool enableLocalization = true;

    void Start() override;
};
