/*
 * Writes the match's scores, remaining time and messages into text meshes once a frame. Start
 * listens to two match events that set or clear countdownStart; LateUpdate combines that time with
 * the match's state to choose the banner's words. A negative countdownStart or finishedAt means
 * that clock is not running.
 */
#include "content/MatchOverlay.h"

#include "game/match/GameplayManager.h"

#include "engine/core/Time.h"
#include "engine/render/TextMesh.h"

#include <cmath>
#include <cstdio>
#include <string>

void MatchOverlay::Start() {
    if (banner) {
        // Later sizes are worked out from this one, so the banner does not shrink further each
        // frame.
        bannerSize = banner->characterSize();
    }
    if (GameplayManager::instance) {
        Listen(GameplayManager::instance->ShowStartTimer,
               [this](int) { countdownStart = static_cast<float>(engine::Time::time()); });
        Listen(GameplayManager::instance->GameplayInit, [this](int) { countdownStart = -1.0f; });
    }
}

void MatchOverlay::LateUpdate() {
    GameplayManager* match = GameplayManager::instance;
    if (!match) {
        return;
    }
    if (playerScore) {
        playerScore->SetText(std::to_string(match->GetPlayerScore()));
    }
    if (aiScore) {
        aiScore->SetText(std::to_string(match->GetAIScore()));
    }
    if (timer) {
        // Rounded up: 59.2 shows as 1:00 and 0.4 as 0:01, so 0:00 appears only once no time is
        // left.
        int seconds = static_cast<int>(std::ceil(match->GetTimer()));
        char text[16];
        std::snprintf(text, sizeof text, "%d:%02d", seconds / 60, seconds % 60);
        timer->SetText(text);
    }
    if (!banner) {
        return;
    }
    std::string words;
    if (match->GetGameFinished()) {
        // Taken once per finish, so the two seconds count from its first frame.
        if (finishedAt < 0.0f) {
            finishedAt = static_cast<float>(engine::Time::time());
        }
        switch (match->GetGameFinishedStatus()) {
        case GameFinishedStatus::Won:
            words = "YOU WIN!";
            break;
        case GameFinishedStatus::Draw:
            words = "DRAW!";
            break;
        default:
            words = "YOU LOSE";
            break;
        }
        // Until the screens between matches exist, a tap plays on (when the program offers it).
        if (showPlayOn && static_cast<float>(engine::Time::time()) - finishedAt >= 2.0f) {
            words += "\nTAP TO PLAY ON";
        }
    } else {
        finishedAt = -1.0f;
        if (countdownStart >= 0.0f) {
            float elapsed = static_cast<float>(engine::Time::time()) - countdownStart;
            if (elapsed < 3.0f) {
                // 0.4 gives 3, 1.4 gives 2 and 2.9 gives 1. From 4 seconds on, the words stay
                // empty and clear the banner.
                words = std::to_string(3 - static_cast<int>(elapsed));
            } else if (elapsed < 4.0f) {
                words = "GO !!!";
            }
        }
    }
    // The result and its hint are longer than the countdown's words, so they are set smaller.
    banner->SetCharacterSize(match->GetGameFinished() ? bannerSize * 0.42f : bannerSize);
    banner->SetText(words);
}
