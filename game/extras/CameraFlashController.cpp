/*
 * Keeps a single flash sprite fading at a time while a match is being played. Start hides the
 * children and lists them, Update counts delayTime down and hands a random one to EnableFlash, and
 * that routine fades it, hides it and draws the next pause. The two share delayTime, so the
 * countdown resumes properly only when the routine ends.
 */
#include "game/extras/CameraFlashController.h"

#include "game/match/GameplayManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

void CameraFlashController::Start() {
    allFlashes.clear();
    for (int i = 0; i < transform()->childCount(); ++i) {
        engine::Transform* flash = transform()->GetChild(i);
        flash->gameObject()->SetActive(false);
        allFlashes.emplace_back(flash);
    }
    delayTime = engine::Random::Range(minDelay, maxDelay);
}

void CameraFlashController::Update() {
    GameplayManager* match = GameplayManager::instance;
    if (!match || !match->GetGameplayStarted() || match->GetGameFinished() || allFlashes.empty()) {
        return;
    }
    delayTime -= engine::Time::deltaTime();
    if (delayTime < 0.0f) {
        int index = engine::Random::Range(0, static_cast<int>(allFlashes.size()));
        // Parks the countdown so that Update starts no second flash during the fade; EnableFlash
        // must set delayTime again at its end, or the crowd stays dark.
        delayTime = 10000.0f;
        StartRoutine(EnableFlash(index));
    }
}

engine::Routine CameraFlashController::EnableFlash(int index) {
    engine::Ref<engine::Transform> flash = allFlashes[static_cast<std::size_t>(index)];
    engine::Material* material = nullptr;
    if (flash) {
        flash->gameObject()->SetActive(true);
        if (auto* renderer = flash->gameObject()->GetComponent<engine::MeshRenderer>()) {
            material = renderer->material();
        }
    }
    float a = 1.0f;
    while (a > 0.0f) {
        if (material && flash) {
            material->SetColor({1.0f, 1.0f, 1.0f, a});
        }
        // With holdTime 0.3, a frame of 0.03 s takes 0.1 off the alpha, so the fade lasts about
        // ten frames.
        a -= engine::Time::deltaTime() / holdTime;
        co_await engine::WaitForEndOfFrame{};
    }
    if (flash) {
        flash->gameObject()->SetActive(false);
    }
    delayTime = engine::Random::Range(minDelay, maxDelay);
}
