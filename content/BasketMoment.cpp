/*
 * Turns a basket into a burst of sparks, a wobble of the ring and an extra pull on the net.
 * Listeners set up in Start record the time of the basket and clear the state for a new match;
 * LateUpdate works everything out from that one time, so another basket restarts the effects.
 */
#include "content/BasketMoment.h"

#include "game/match/GameplayManager.h"
#include "game/match/HoopController.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Cloth.h"
#include "engine/render/ParticleSystem.h"

#include <cmath>

using engine::Vector3;

void BasketMoment::Start() {
    if (GameplayManager::instance) {
        Listen(GameplayManager::instance->ScoreAdded, [this](bool) {
            basketAt = static_cast<float>(engine::Time::time());
            if (burst) {
                burst->Emit(sparks);
            }
        });
        Listen(GameplayManager::instance->GameplayInit, [this](int) {
            basketAt = -1.0f;
            haveRingRest = false;
            // The new match's net starts without the pull.
            swishing = false;
        });
    }
}

float BasketMoment::SinceBasket() const {
    return basketAt < 0.0f ? -1.0f : static_cast<float>(engine::Time::time()) - basketAt;
}

void BasketMoment::LateUpdate() {
    float since = SinceBasket();
    GameplayManager* match = GameplayManager::instance;
    engine::Transform* hoop = match ? match->GetSpawnedHoop() : nullptr;
    engine::Transform* ring = hoop ? hoop->Find("Visual/Ring") : nullptr;
    if (ring) {
        // The rest angles are read once per match and the wobble is added to that copy. Reading
        // them each frame would carry one frame's wobble into the next.
        if (!haveRingRest) {
            ringRest = ring->localEulerAngles();
            haveRingRest = true;
        }
        Vector3 turn = ringRest;
        if (since >= 0.0f && since < shakeTime) {
            // A fast wobble that dies away.
            float left = 1.0f - since / shakeTime;
            turn.x += std::sin(since * 40.0f) * shakeDegrees * left * left;
            turn.z += std::sin(since * 31.0f + 1.0f) * shakeDegrees * 0.6f * left * left;
        }
        ring->SetLocalEulerAngles(turn);
    }
    HoopController* controller = HoopController::instance;
    engine::Cloth* net = controller ? controller->cloth.get() : nullptr;
    bool swish = since >= 0.0f && since < swishTime;
    // Acts only when the state flips, so the pull is added once and taken off once, and any other
    // acceleration on the net is kept. A second basket during a swish adds nothing.
    if (net && swish != swishing) {
        Vector3 pull = net->externalAcceleration();
        pull.y += swish ? -swishPull : swishPull;
        net->SetExternalAcceleration(pull);
    }
    swishing = net && swish;
}
