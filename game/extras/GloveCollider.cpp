/*
 * Lets through only contacts with the two body-part layers, climbs to the root to find the Player,
 * reports the hit to it and then pushes the rigidbody on its FBX root.
 */
#include "game/extras/GloveCollider.h"

#include "game/match/CharacterType.h"
#include "game/match/Player.h"
#include "game/util/Trace.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"

namespace {
// The layers of the characters' body parts: the basket body and the others.
constexpr int BASKET_BODY_LAYER = 8;
constexpr int CHARACTER_PART_LAYER = 12;
} // namespace

void GloveCollider::OnCollisionEnter(const engine::Collision& collision) {
    if (!collision.gameObject) {
        return;
    }
    int layer = collision.gameObject->layer();
    if (layer != BASKET_BODY_LAYER && layer != CHARACTER_PART_LAYER) {
        return;
    }
    Player* player = collision.transform->root()->gameObject()->GetComponent<Player>();
    if (!player) {
        return;
    }
    // The hit is reported and traced before the checks below, so it counts even when no push
    // follows.
    player->GloveHit();
    Trace::Event("glove-hit",
                 {{"side", player->GetCharacterType() == CharacterType::Player ? "player" : "ai"}});
    engine::Transform* root = player->GetFbxRoot();
    engine::Rigidbody* body = root ? root->gameObject()->GetComponent<engine::Rigidbody>() : nullptr;
    if (!body) {
        return;
    }
    engine::Vector3 relative = collision.relativeVelocity;
    // A contact with almost no relative speed gives no usable direction to normalise.
    if (relative.magnitude() < 1e-5f) {
        return;
    }
    // Only the direction of the approach matters: a relative velocity of (2, 0, 0) gives an
    // impulse of (-330, 0, 0).
    body->AddForceAtPosition(relative.normalized() * -PUNCH_IMPULSE, body->position(),
                             engine::ForceMode::Impulse);
}
