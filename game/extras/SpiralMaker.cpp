/*
 * Spawns spirals on a timer that runs while activated is set; other code reaches it through
 * instance.
 */
#include "game/extras/SpiralMaker.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

SpiralMaker* SpiralMaker::instance = nullptr;

void SpiralMaker::Start() {
    instance = this;
}

void SpiralMaker::OnDestroy() {
    if (instance == this) {
        instance = nullptr;
    }
}

void SpiralMaker::Update() {
    if (!activated) {
        return;
    }
    currentTime += engine::Time::deltaTime();
    if (currentTime > delayBetweenSpirals) {
        engine::Instantiate(spiral, transform());
        // Restarts from zero and drops the overshoot, so a pause can last up to a frame longer
        // than delayBetweenSpirals.
        currentTime = 0.0f;
    }
}
