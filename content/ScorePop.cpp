#include "content/ScorePop.h"

#include "game/match/GameplayManager.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/TextMesh.h"

#include <algorithm>
#include <cmath>

void ScorePop::Start() {
    if (playerScore) {
        digitSize = playerScore->characterSize();
    }
    if (playerPlusOne) {
        plusSize = playerPlusOne->characterSize();
    }
    if (GameplayManager::instance) {
        Listen(GameplayManager::instance->ScoreAdded, [this](bool isPlayer) {
            (isPlayer ? playerPoppedAt : aiPoppedAt) = static_cast<float>(engine::Time::time());
        });
        Listen(GameplayManager::instance->GameplayInit, [this](int) { playerPoppedAt = aiPoppedAt = -1.0f; });
    }
}

float ScorePop::SincePop(bool isPlayer) const {
    float at = isPlayer ? playerPoppedAt : aiPoppedAt;
    return at < 0.0f ? -1.0f : static_cast<float>(engine::Time::time()) - at;
}

void ScorePop::LateUpdate() {
    for (bool isPlayer : {true, false}) {
        float since = SincePop(isPlayer);
        float t = since < 0.0f ? 1.0f : std::clamp(since / duration, 0.0f, 1.0f);
        engine::TextMesh* digit = (isPlayer ? playerScore : aiScore).get();
        engine::TextMesh* plus = (isPlayer ? playerPlusOne : aiPlusOne).get();
        if (digit) {
            // A quick swell and an elastic settle.
            float swell = t < 1.0f ? 0.7f * std::sin(t * 3.14159f) * (1.0f - t) +
                                         0.25f * std::sin(t * 18.0f) * (1.0f - t)
                                   : 0.0f;
            digit->SetCharacterSize(digitSize * (1.0f + swell));
        }
        if (plus) {
            bool shown = t < 1.0f;
            plus->SetText(shown ? "+1" : "");
            if (shown) {
                plus->transform()->SetLocalPosition(
                    {plus->transform()->localPosition().x, -0.15f - 1.1f * std::sqrt(t), -0.1f});
                plus->SetCharacterSize(plusSize * (t < 0.15f ? t / 0.15f * 1.2f : 1.2f - 0.2f * t));
                engine::Color c = plus->color();
                c.a = t < 0.6f ? 1.0f : 1.0f - (t - 0.6f) / 0.4f;
                plus->SetColor(c);
            }
        }
    }
}
