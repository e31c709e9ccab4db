/*
 * Moves, fades and scales single objects frame by frame, plays the button click and takes down the
 * start-up splash. The components do not call one another; those that need another component fetch
 * it in Start unless it is already set. The splash shares state with the screens through
 * GameController, whose splashScreenInFront it clears when its time is up.
 */
#include "game/screens/DisplayComponents.h"

#include "game/match/GameController.h"
#include "game/match/GameplayManager.h"
#include "game/services/AudioManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

#include <cmath>

using engine::Vector3;

void ButtonEventDetector::Start() {
    if (!myEventSystem) {
        myEventSystem = GetComponent<engine::EventSystem>();
    }
}

void ButtonEventDetector::Update() {
    engine::EventSystem* events = myEventSystem.get();
    if (!events) {
        return;
    }
    engine::GameObject* selected = events->selectedGameObject();
    if (selected && selected->GetComponent<engine::Button>()) {
        if (AudioManager::instance) {
            AudioManager::instance->PlaySoundEffect("ButtonClick");
        }
        // Clearing the selection makes a press count once; otherwise the click would sound again
        // on the next frame.
        events->SetSelectedGameObject(nullptr);
    }
}

void RotateElement::Update() {
    transform()->SetLocalRotation(
        transform()->localRotation() *
        engine::Quaternion::Euler({0.0f, 0.0f, rotationSpeed * engine::Time::deltaTime()}));
}

void PanelGlow::Start() {
    if (!myRawImage) {
        myRawImage = GetComponent<engine::Graphic>();
    }
}

void PanelGlow::Update() {
    if (engine::Graphic* image = myRawImage.get()) {
        image->color = engine::Color(
            1.0f, 1.0f, 1.0f, std::sin(5.0f * static_cast<float>(engine::Time::time())) / 5.0f + 0.35f);
    }
}

namespace {
const Vector3 SHINE_FROM{-45.0f, 106.0f, 0.0f};
const Vector3 SHINE_TO{45.0f, 106.0f, 0.0f};
} // namespace

void ShineLine::Start() {
    t = 0.0f;
    transform()->SetLocalPosition(SHINE_FROM);
}

void ShineLine::Update() {
    transform()->SetLocalPosition(Vector3::Lerp(SHINE_FROM, SHINE_TO, t));
    // At 1.3 per second a sweep takes 1 / 1.3, about 0.77 s.
    t += engine::Time::deltaTime() * 1.3f;
    if (t > 1.0f) {
        t = 0.0f;
        transform()->SetLocalPosition(SHINE_FROM);
    }
}

void Sparkle::Update() {
    transform()->SetLocalRotation(
        transform()->localRotation() *
        engine::Quaternion::Euler({0.0f, 0.0f, -90.0f * engine::Time::deltaTime()}));
    // The sine plus 1 runs from 0 to 2, so the scale runs from 0 * 0.4 + 0.2 = 0.2 to 2 * 0.4 +
    // 0.2 = 1.
    float s = (std::sin(4.0f * (static_cast<float>(engine::Time::time()) + timeOffset)) + 1.0f) * 0.4f + 0.2f;
    transform()->SetLocalScale({s, s, s});
}

void SplashScreen::Start() {
    GameplayManager* match = GameplayManager::instance;
    // With no match manager, or one that reports no start from initial, the picture goes at once
    // and splashScreenInFront is left as it is.
    if (!match || !match->GetStartedFromInitial()) {
        engine::Destroy(gameObject());
    }
}

void SplashScreen::Update() {
    if (static_cast<float>(engine::Time::time()) - GameController::splashScreenTime > initialDelayTime) {
        GameController::splashScreenInFront = false;
        engine::Destroy(gameObject());
    }
}
