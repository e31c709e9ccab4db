/*
 * Turns score events into timestamps, then works out the whole animation each frame from the time
 * passed since. Start subscribes to the match's events, and LateUpdate poses both digits and both
 * "+1" texts from those times.
 */
#include "content/ScorePop.h"

#include "game/match/GameplayManager.h"

#include "engine/core/RectTransform.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

void ScorePop::Start() {
    // With no manager at this point nothing is subscribed, and no pop ever plays.
    if (GameplayManager::instance) {
        Listen(GameplayManager::instance->ScoreAdded, [this](bool isPlayer) {
            (isPlayer ? playerPoppedAt : aiPoppedAt) = static_cast<float>(engine::Time::time());
        });
        // Back to the "never" value, which also cuts short a pop still running.
        Listen(GameplayManager::instance->GameplayInit, [this](int) { playerPoppedAt = aiPoppedAt = -1.0f; });
    }
}

float ScorePop::SincePop(bool isPlayer) const {
    float at = isPlayer ? playerPoppedAt : aiPoppedAt;
    return at < 0.0f ? -1.0f : static_cast<float>(engine::Time::time()) - at;
}

void ScorePop::LateUpdate() {
    engine::Text* pluses[2] = {playerPlusOne.get(), aiPlusOne.get()};
    // Taken once, before the first move; reading it again later would add the drop to itself.
    if (!haveRest) {
        for (int i = 0; i < 2; ++i) {
            auto* rect = pluses[i] ? dynamic_cast<engine::RectTransform*>(pluses[i]->transform()) : nullptr;
            plusRestY[i] = rect ? rect->anchoredPosition().y : 0.0f;
        }
        haveRest = true;
    }
    for (int i = 0; i < 2; ++i) {
        bool isPlayer = i == 0;
        float since = SincePop(isPlayer);
        // No basket yet counts as a finished pop, so t = 1 gives the resting pose.
        float t = since < 0.0f ? 1.0f : std::clamp(since / duration, 0.0f, 1.0f);
        engine::Transform* digit = (isPlayer ? playerScore : aiScore).get();
        if (digit) {
            // A quick swell and an elastic settle.
            float left = 1.0f - t;
            // Both waves are scaled by the time left, so the digit ends at exactly its normal
            // size; halfway it is about 1.4 times as big.
            float swell = 0.7f * std::sin(t * 3.14159f) * left + 0.25f * std::sin(t * 18.0f) * left;
            digit->SetLocalScale(engine::Vector3::one() * (1.0f + swell));
        }
        engine::Text* plus = pluses[i];
        if (!plus) {
            continue;
        }
        bool shown = t < 1.0f;
        plus->text = shown ? "+1" : "";
        if (auto* rect = dynamic_cast<engine::RectTransform*>(plus->transform())) {
            engine::Vector2 at = rect->anchoredPosition();
            // Measured from the rest height, so frames don't add up. The root makes it fast at
            // first: at t = 0.25 half the drop is done.
            at.y = plusRestY[i] - drop * std::sqrt(t);
            rect->SetAnchoredPosition(at);
        }
        // Opaque until t = 0.6, then fading evenly: 0.5 at t = 0.8.
        plus->color.a = t < 0.6f ? 1.0f : 1.0f - (t - 0.6f) / 0.4f;
        plus->transform()->SetLocalScale(engine::Vector3::one() *
                                         (t < 0.15f ? t / 0.15f * 1.2f : 1.2f - 0.2f * t));
    }
}
