/*
 * Moves and turns itself by frame time, adds that time up and destroys its own game object once
 * the sum passes totalDuration.
 */
#include "game/extras/Leaf.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

void Leaf::Update() {
    float dt = engine::Time::deltaTime();
    transform()->Translate({direction * moveSpeed * dt, 0.0f, 0.0f});
    if (shouldRotate) {
        transform()->Rotate({0.0f, 0.0f, -direction * rotationSpeed * dt});
    }
    currentDuration += dt;
    if (currentDuration > totalDuration) {
        engine::Destroy(gameObject());
    }
}
