/*
 * Turns contacts into forces on the ball: the enter and stay callbacks both go to Kick, which asks
 * KickFor for the force and applies it to the body found in Start.
 */
#include "game/match/BasketballCollider.h"

#include "game/extras/ModifiersManager.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"

#include <string>

void BasketballCollider::Start() {
    ballRigidbody = gameObject()->GetComponent<engine::Rigidbody>();
}

engine::Vector3 BasketballCollider::KickFor(const std::string& touched, float gravity, float velocityX) {
    // A ball with no sideways speed is kicked to the right. On "Ground" at gravity 1 and velocity
    // -3 the force is (-5000, 10000, 0).
    float side = velocityX < 0.0f ? -1.0f : 1.0f;
    if (touched == "Ground" && gravity > 0.0f) {
        return {side * 5000.0f, 10000.0f, 0.0f};
    }
    if (touched == "GroundTop" && gravity < 0.0f) {
        return {side * 5000.0f, -10000.0f, 0.0f};
    }
    return {};
}

void BasketballCollider::OnCollisionEnter(const engine::Collision& collision) {
    Kick(collision);
}

void BasketballCollider::OnCollisionStay(const engine::Collision& collision) {
    Kick(collision);
}

void BasketballCollider::Kick(const engine::Collision& collision) {
    if (!ballRigidbody || !collision.gameObject) {
        return;
    }
    // Gravity counts as normal when there is no modifiers manager.
    float gravity = ModifiersManager::instance ? ModifiersManager::instance->GetGravity() : 1.0f;
    engine::Vector3 kick = KickFor(collision.gameObject->name(), gravity, ballRigidbody->velocity().x);
    if (kick.x != 0.0f || kick.y != 0.0f) {
        ballRigidbody->AddForce(kick, engine::ForceMode::Force);
    }
}
