/*
 * Registers itself, records the clock and moves on to the configured scene; later StartGameplay
 * passes the request to the current match controller, or logs a warning if there is none.
 */
#include "game/match/GameController.h"

#include "game/match/GameplayManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

GameController* GameController::instance = nullptr;
float GameController::splashScreenTime = 0.0f;
bool GameController::splashScreenInFront = true;

void GameController::Start() {
    instance = this;
    splashScreenTime = static_cast<float>(engine::Time::time());
    // Comes before the load, which would otherwise destroy this object along with its scene.
    engine::DontDestroyOnLoad(gameObject());
    engine::SceneManager::LoadScene(mainMenuSceneName);
}

void GameController::OnDestroy() {
    if (instance == this) {
        instance = nullptr;
    }
}

void GameController::StartGameplay() {
    if (!GameplayManager::instance) {
        engine::Log::Warning("GameController: no match controller in the scene; the match cannot start");
        return;
    }
    GameplayManager::instance->StartGameplay();
}
