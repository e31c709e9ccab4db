#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class TextMesh;
}

/// A basket's moment on the score bar: the scorer's digit pops and a "+1" in the side's colour rises
/// over the scorer's panel and fades.
class ScorePop : public engine::Component {
public:
    engine::Ref<engine::TextMesh> playerScore;
    engine::Ref<engine::TextMesh> aiScore;
    /// The "+1", one over each panel.
    engine::Ref<engine::TextMesh> playerPlusOne;
    engine::Ref<engine::TextMesh> aiPlusOne;
    /// Seconds the pop lasts.
    float duration = 1.0f;

    void Start() override;
    void LateUpdate() override;
    /// Seconds since the last basket of that side; negative before any.
    float SincePop(bool isPlayer) const;

private:
    float playerPoppedAt = -1.0f;
    float aiPoppedAt = -1.0f;
    float digitSize = 0.0f;
    float plusSize = 0.0f;
};
