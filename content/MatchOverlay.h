#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class TextMesh;
}

/// A plain overlay of the two scores and the timer over the court, until the match has its own HUD. It
/// also says "GO !!!" when play begins.
class MatchOverlay : public engine::Component {
public:
    engine::Ref<engine::TextMesh> playerScore;
    engine::Ref<engine::TextMesh> aiScore;
    engine::Ref<engine::TextMesh> timer;
    engine::Ref<engine::TextMesh> banner;
    /// Whether the program lets a tap start the next round after a match (the windowed game does).
    static inline bool showPlayOn = false;

    void Start() override;
    void LateUpdate() override;

private:
    float countdownStart = -1.0f;
    float finishedAt = -1.0f;
    float bannerSize = 1.0f;
};
