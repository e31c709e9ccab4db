/*
 * Decides whether the tap hint is shown and pulses its opacity until it switches itself off. It
 * reads the stored count but does not change it.
 */
#include "game/extras/Tutorial.h"

#include "engine/core/GameObject.h"
#include "engine/core/StoredSettings.h"
#include "engine/core/Time.h"
#include "engine/ui/Graphic.h"

#include <cmath>

namespace {
constexpr const char* TAP_LEFT_RIGHT_KEY = "TapLeftRightNumber";
constexpr int HINTED_FINALS = 3;
} // namespace

void Tutorial::ShowTutorial(bool value) {
    // A stored count of 2 still shows the hint, 3 does not.
    bool show = value && (!engine::StoredSettings::HasKey(TAP_LEFT_RIGHT_KEY) ||
                          engine::StoredSettings::GetInt(TAP_LEFT_RIGHT_KEY) < HINTED_FINALS);
    delayTime = 0.0f;
    gameObject()->SetActive(show);
}

void Tutorial::Update() {
    // Runs from 0 to 1.8 and is capped at 1 below, so the parts are fully opaque for nearly half
    // of each pulse of about 0.57 s.
    float a = (std::sin(11.0f * delayTime) + 1.0f) * 0.9f;
    for (const char* path : {"Left", "Right", "Left/Jump", "Right/Jump"}) {
        if (engine::Transform* part = transform()->Find(path)) {
            if (auto* graphic = part->gameObject()->GetComponent<engine::Graphic>()) {
                graphic->color = engine::Color(1.0f, 1.0f, 1.0f, std::min(1.0f, a));
            }
        }
    }
    delayTime += engine::Time::deltaTime();
    // Waits for a dim moment after 4 seconds, so the hint disappears while almost transparent.
    if (a < 0.1f && delayTime > 4.0f) {
        delayTime = 0.0f;
        gameObject()->SetActive(false);
    }
}
