/*
 * Turns zone contacts into baskets and animates the hoop. Entries move a per-side progress number
 * through a small table, and leaving the bottom zone with full progress calls
 * GameplayManager::Scored. Update runs every frame, whatever the match state: it fades the dip,
 * passes the wind to the net, and either circles the mount or eases it back to the rest position
 * read in Start.
 */
#include "game/match/HoopController.h"

#include "game/extras/ModifiersManager.h"
#include "game/match/GameplayManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Cloth.h"

#include <algorithm>
#include <cmath>

using engine::Vector3;

HoopController* HoopController::instance = nullptr;

void HoopController::Start() {
    instance = this;
    // The direct call sets up the first match without waiting for an event; the subscription
    // repeats it for later ones.
    Init(0);
    if (GameplayManager::instance) {
        Listen(GameplayManager::instance->GameplayInit, [this](int value) { Init(value); });
    }
    if (engine::Transform* mount = Mount()) {
        // Read only once, so the mount must already stand at its rest place here; Update keeps
        // pulling it back to this point.
        initialPosition = mount->position();
    }
    movingHoopActivated = false;
}

void HoopController::OnDestroy() {
    if (instance == this) {
        instance = nullptr;
    }
}

void HoopController::Init(int) {
    playerCurrentIndex = 0;
    aiCurrentIndex = 0;
    // Cleared first, so a hoop model without "Visual/Net" leaves no reference to the previous net.
    cloth = nullptr;
    engine::Transform* hoop =
        GameplayManager::instance ? GameplayManager::instance->GetSpawnedHoop() : nullptr;
    if (hoop) {
        if (engine::Transform* net = hoop->Find("Visual/Net")) {
            cloth = net->gameObject()->GetComponent<engine::Cloth>();
        }
    }
    movingHoopActivated = false;
}

bool HoopController::PlayRunning() const {
    GameplayManager* match = GameplayManager::instance;
    return match && match->GetGameplayStarted() && !match->GetGameFinished();
}

engine::Transform* HoopController::Mount() const {
    return transform()->parent();
}

int HoopController::NextZoneProgress(int progress, int zoneIndex) {
    // Rows: progress before; columns: the zone entered (1 top, 2 middle, 3 bottom).
    static constexpr int TABLE[4][3] = {{1, 0, 0}, {1, 2, 0}, {1, 2, 3}, {0, 2, 3}};
    // Entering 1, 2, 3 from progress 0 gives 1, 2, 3. Coming from below, zone 3 at progress 0
    // stays 0, and skipping the middle (zone 3 at progress 1) falls back to 0.
    if (progress < 0 || progress > 3 || zoneIndex < 1 || zoneIndex > 3) {
        return 0;
    }
    return TABLE[progress][zoneIndex - 1];
}

void HoopController::OnCharacterEntered(int index, bool isPlayer) {
    if (!PlayRunning()) {
        return;
    }
    int& progress = isPlayer ? playerCurrentIndex : aiCurrentIndex;
    progress = NextZoneProgress(progress, index);
}

void HoopController::OnCharacterExit(int index, bool isPlayer) {
    if (!PlayRunning() || index != 3) {
        return;
    }
    int& progress = isPlayer ? playerCurrentIndex : aiCurrentIndex;
    if (progress == 3) {
        // Reset before Scored is called, so another exit from the bottom zone cannot count the
        // same pass again.
        progress = 0;
        GameplayManager::instance->Scored(isPlayer);
    }
}

void HoopController::OnCharacterStay(int, bool) {}

void HoopController::StartDip() {
    // The fading frequency doubles as the busy flag: from 5 it drops below 1 after about a third
    // of a second, and until then new hits are ignored.
    if (currentShakeFrequency >= 1.0f) {
        return;
    }
    // Three quarters of a turn: the hoop first goes down by the full amplitude.
    shakeSinValue = 4.712389f;
    currentShakeAmplitude = shakeAmplitude;
    currentShakeFrequency = shakeFrequency;
}

void HoopController::Update() {
    float dt = engine::Time::deltaTime();
    ModifiersManager* modifiers = ModifiersManager::instance;

    float dip = std::sin(shakeSinValue) * currentShakeAmplitude;
    shakeSinValue += dt * currentShakeFrequency;
    // Capped at 1, because a frame longer than 0.2 seconds would otherwise push amplitude and
    // frequency past zero and flip their signs.
    float fade = std::min(1.0f, 5.0f * dt);
    currentShakeFrequency -= currentShakeFrequency * fade;
    currentShakeAmplitude -= currentShakeAmplitude * fade;
    if (visualGroup) {
        Vector3 p = visualGroup->localPosition();
        visualGroup->SetLocalPosition({p.x, dip, p.z});
    }

    Vector3 wind = modifiers ? modifiers->GetWindDirection() : Vector3{};
    float w = (wind * 17.0f).x;
    if (cloth) {
        Vector3 a = cloth->externalAcceleration();
        cloth->SetExternalAcceleration({w, a.y, a.z});
    }

    engine::Transform* mount = Mount();
    if (modifiers && modifiers->IsMovingHoopActivated()) {
        // The direction is drawn once per activation, not every frame, or the hoop would jitter.
        if (!movingHoopActivated) {
            movingHoopActivated = true;
            movingHoopDirection = 1.0f;
            if (engine::Random::value() > 0.5f) {
                movingHoopDirection = -1.0f;
            }
        }
        // Any sideways wind doubles the speed: a full circle takes about 6.3 seconds without it
        // and 3.1 with it.
        float k = w != 0.0f ? 2.0f : 1.0f;
        sinLerpValue += k * dt * movingHoopDirection;
        sinX = std::sin(sinLerpValue);
        // The offset starts at (0, 0), so the motion begins at the rest position; half a turn
        // later it is (0, -2), the lowest point of a circle of radius 1.
        sinY = std::sin(sinLerpValue + engine::Mathf::PI / 2.0f) - 1.0f;
        if (mount) {
            mount->SetPosition(initialPosition + Vector3(sinX, sinY, 0.0f));
        }
    } else {
        sinLerpValue = 0.0f;
        if (mount) {
            Vector3 p = mount->position();
            // Covers 1.5 times the frame time of the remaining distance, 2.5% at 60 frames per
            // second; the cap keeps a long frame from overshooting.
            mount->SetPosition(p + (initialPosition - p) * std::min(1.0f, 1.5f * dt));
        }
        movingHoopActivated = false;
    }

    if (gloveGroup) {
        bool glove = modifiers && modifiers->IsBoxingGloveActivated();
        if (gloveGroup->activeSelf() != glove) {
            gloveGroup->SetActive(glove);
        }
    }
}

void HoopController::SetReverseGravity(bool activated) {
    // The angles are absolute, so repeating a call with the same value does not turn the hoop
    // further.
    Vector3 angles = activated ? Vector3(0.0f, 0.0f, 180.0f) : Vector3(0.0f, 0.0f, 0.0f);
    transform()->SetLocalEulerAngles(angles);
    if (GameplayManager::instance) {
        if (engine::Transform* hoop = GameplayManager::instance->GetSpawnedHoop()) {
            hoop->SetLocalEulerAngles(angles);
        }
    }
}
