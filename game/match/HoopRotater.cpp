/*
 * Scales the turn by the frame time, keeping the speed independent of the frame rate.
 */
#include "game/match/HoopRotater.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

void HoopRotater::Update() {
    transform()->Rotate({0.0f, rotationSpeed * engine::Time::deltaTime(), 0.0f});
}
