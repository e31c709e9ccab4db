/*
 * Shows a random word of praise that glides up, fades in and then fades out. ShowWord moves the
 * status from 0 to 1, and Update carries it on to 2 and back to 0. Reset puts the word back at its
 * start, transparent and with new text, and Init uses it to cut a word short when a new match
 * begins.
 */
#include "game/extras/Encourage.h"

#include "game/match/GameplayManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"

#include <algorithm>

void Encourage::Start() {
    if (GameplayManager::instance) {
        Listen(GameplayManager::instance->GameplayInit, [this](int value) { Init(value); });
    }
    words = {"BoooYAH!",    "Aweeesome!", "Excellent!", "PRO!",  "Good Job!",
             "Dunktastic!", "Slam!",      "Dunked!",    "Wow!!", "Incredible!"};
    if (!word) {
        word = GetComponent<engine::Text>();
    }
    // Reset picks from words and writes into word, so both have to be set by now.
    Reset();
}

void Encourage::Reset() {
    transform()->SetLocalPosition(startPosition);
    delay = 0.0f;
    if (engine::Text* text = word.get()) {
        text->text =
            words[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(words.size())))];
        text->color = engine::Color(1.0f, 1.0f, 1.0f, 0.0f);
    }
}

void Encourage::Init(int) {
    Reset();
    status = 0;
}

void Encourage::ShowWord() {
    if (status != 0) {
        return;
    }
    Reset();
    status = 1;
}

void Encourage::Update() {
    engine::Text* text = word.get();
    float dt = engine::Time::deltaTime();
    if (status == 1) {
        engine::Vector3 at = transform()->localPosition();
        // Each frame covers a share of the distance left, so the rise slows as it nears the top:
        // at 0.02 s the share is 0.08, which takes y from -10 to -2 and then to 5.36. The cap of 1
        // keeps a long frame from shooting past the target.
        transform()->SetLocalPosition(at + (risePosition - at) * std::min(1.0f, 4.0f * dt));
        if (text) {
            text->color = engine::Color::Lerp(text->color, engine::Color(1.0f, 1.0f, 1.0f, 1.0f),
                                              std::min(1.0f, 6.0f * dt));
        }
        delay += dt;
        // Each of the two stages lasts just over 2 s, so calls to ShowWord are ignored for about 4
        // s after a word starts.
        if (delay > 2.0f) {
            delay = 0.0f;
            status = 2;
        }
    } else if (status == 2) {
        if (text) {
            text->color = engine::Color::Lerp(text->color, engine::Color(1.0f, 1.0f, 1.0f, 0.0f),
                                              std::min(1.0f, 3.0f * dt));
        }
        delay += dt;
        if (delay > 2.0f) {
            Reset();
            status = 0;
        }
    }
}
