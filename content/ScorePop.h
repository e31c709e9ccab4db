#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Text;
class Transform;
} // namespace engine

/// A basket's moment on the score bar: the scorer's digit pops and a "+1" rises from the scorer's panel
/// and fades.
class ScorePop : public engine::Component {
public:
    /// The two score digits, which swell and settle.
    engine::Ref<engine::Transform> playerScore;
    engine::Ref<engine::Transform> aiScore;
    /// The "+1", one on each panel; empty while no basket is being shown.
    engine::Ref<engine::Text> playerPlusOne;
    engine::Ref<engine::Text> aiPlusOne;
    /// Seconds the pop lasts.
    float duration = 1.0f;
    /// How far the "+1" drops below its panel, canvas units.
    float drop = 46.0f;

    void Start() override;
    void LateUpdate() override;
    /// Seconds since the last basket of that side; negative before any.
    float SincePop(bool isPlayer) const;

private:
    float playerPoppedAt = -1.0f;
    float aiPoppedAt = -1.0f;
    float plusRestY[2] = {0.0f, 0.0f};
    bool haveRest = false;
};
