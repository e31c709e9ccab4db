/*
 * Destroys its own object at start unless GameplayManager reports a start from initial; otherwise
 * it waits `initialDelayTime` past the controller's recorded time and clears the shared in-front
 * flag before leaving.
 */
#include "game/screens/SplashScreen.h"

#include "game/match/GameController.h"
#include "game/match/GameplayManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

void SplashScreen::Start() {
    if (!GameplayManager::instance || !GameplayManager::instance->GetStartedFromInitial()) {
        engine::Destroy(gameObject());
    }
}

void SplashScreen::Update() {
    if (static_cast<float>(engine::Time::time()) - GameController::splashScreenTime > initialDelayTime) {
        GameController::splashScreenInFront = false;
        engine::Destroy(gameObject());
    }
}
