/*
 * Each frame it turns its own transform about z by speed times frame time, counting a missing
 * ModifiersManager as no wind.
 */
#include "game/extras/Glove.h"

#include "game/extras/ModifiersManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

float Glove::SpinSpeed(float windX) {
    // Still air shares the negative direction with wind towards -x.
    if (windX == 0.0f) {
        return -SPIN_SPEED;
    }
    return windX > 0.0f ? SPIN_SPEED : -SPIN_SPEED;
}

void Glove::Update() {
    float windX = ModifiersManager::instance ? ModifiersManager::instance->GetWindDirection().x : 0.0f;
    transform()->Rotate({0.0f, 0.0f, SpinSpeed(windX) * engine::Time::deltaTime()});
}
