/*
 * Hands each new collision to RingHit, provided a controller is assigned.
 */
#include "game/match/HoopRingCollider.h"

#include "game/match/HoopController.h"

void HoopRingCollider::OnCollisionEnter(const engine::Collision&) {
    if (hoopController) {
        hoopController->RingHit();
    }
}
