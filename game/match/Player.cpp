/*
 * Dresses a character in a skin and drives it as a ragdoll. Init replaces the skin and leaves its
 * bodies kinematic under the idle animation; the first ApplyForce hands them to the physics, and
 * later calls only add impulses. Update keeps one body inside the bounds and applies the wind.
 * PauseRagdoll and ResumeRagdoll work as a pair through three parallel lists, which the first
 * fills and the second reads back at the end of the frame.
 */
#include "game/match/Player.h"

#include "game/extras/ModifiersManager.h"
#include "game/extras/Shadow.h"
#include "game/match/CharacterAnimator.h"
#include "game/match/GameplayManager.h"
#include "game/match/PlayerInfo.h"
#include "game/progression/GameData.h"
#include "game/progression/GameStateManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Prefab.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <string>

using engine::Rigidbody;
using engine::Vector3;

void Player::Start() {
    allRigidbodies.clear();
    Init(0);
    if (GameplayManager::instance) {
        Listen(GameplayManager::instance->GameplayInit, [this](int value) { Init(value); });
    }
    if (engine::GameObject* bounds = engine::GameObject::Find("Bounds")) {
        Vector3 s = bounds->transform()->localScale();
        // The box is centred on the world origin in x and z and runs from the ground to half the
        // height: a scale of (10, 8, 2) gives x -5 to 5, y 0 to 4 and z -1 to 1.
        minBounds = {-s.x / 2.0f, 0.0f, -s.z / 2.0f};
        maxBounds = {s.x / 2.0f, s.y / 2.0f, s.z / 2.0f};
    } else {
        engine::Log::Warning("Player: no \"Bounds\" in the scene; " + name() +
                             " is not held inside the court");
        // Update clamps to this box in any case, so it is made wide enough to have no effect.
        minBounds = {-1e6f, -1e6f, -1e6f};
        maxBounds = {1e6f, 1e6f, 1e6f};
    }
}

void Player::Init(int) {
    if (playerSkinTransform) {
        engine::GameObject* oldSkin = animator ? animator->gameObject() : playerSkinTransform->gameObject();
        engine::Destroy(oldSkin);
        playerSkinTransform = nullptr;
    }
    // Cleared before the early returns below, so a failed dressing leaves no references into the
    // old skin; the methods that use them accept null.
    animator = nullptr;
    fbxRoot = nullptr;
    leftForceRigidbody = nullptr;
    rightForceRigidbody = nullptr;
    ragdollOn = false;

    bool isAI = characterType == CharacterType::AI;
    int index = 0;
    if (isAI) {
        index = GameplayManager::instance ? GameplayManager::instance->GetCurrentAISkinIndex() : 0;
    } else if (GameStateManager::instance) {
        index = GameStateManager::instance->GetCurrentPlayerSkin();
    }
    engine::GameObject* shadowObject = engine::GameObject::Find(isAI ? "AIShadow" : "PlayerShadow");

    const CharacterTemplate* skin = GameData::instance ? GameData::instance->GetCharacter(index) : nullptr;
    if (!skin && GameData::instance) {
        engine::Log::Warning("Player: no character " + std::to_string(index) + " in the catalogue; " +
                             name() + " wears character 0");
        skin = GameData::instance->GetCharacter(0);
    }
    if (!skin) {
        engine::Log::Error("Player: the catalogue has no characters; " + name() + " stays empty");
        return;
    }
    engine::GameObject* made = engine::Instantiate(skin->prefab, transform());
    if (!made) {
        return;
    }
    playerSkinTransform = made->transform();

    PlayerInfo* info = made->GetComponent<PlayerInfo>();
    if (!info || !info->fbxRoot || !info->leftForceRigidbody || !info->rightForceRigidbody) {
        engine::Log::Error("Player: character " + std::to_string(index) +
                           " has no skeleton description; it cannot jump");
        // The skin stays visible, but the jump bodies remain null, which makes ApplyForce and the
        // bounds check skip them.
        return;
    }
    if (shadowObject) {
        if (Shadow* shadow = shadowObject->GetComponent<Shadow>()) {
            // The skeleton root is new with every skin, so the shadow has to be pointed at it
            // again.
            shadow->myCaster = info->fbxRoot;
        }
    }
    animator = made->GetComponentInChildren<CharacterAnimator>(true);
    fbxRoot = info->fbxRoot;
    leftForceRigidbody = info->leftForceRigidbody;
    rightForceRigidbody = info->rightForceRigidbody;

    // BodiesBelowRoot searches from fbxRoot and returns nothing while it is null, so this loop and
    // SetRagdoll must follow the assignment above.
    for (Rigidbody* body : BodiesBelowRoot()) {
        for (engine::Collider* collider : body->gameObject()->GetComponents<engine::Collider>()) {
            collider->SetMaterial(ragdollPhysicsMaterial);
        }
    }
    SetRagdoll(false);

    firstTimeForceApplied = false;
    // Far above the stun time, so a glove hit from the last match cannot block the first jump.
    gloveHitDelay = 100000.0f;
}

std::vector<Rigidbody*> Player::BodiesBelowRoot() const {
    if (!fbxRoot) {
        return {};
    }
    return fbxRoot->gameObject()->GetComponentsInChildren<Rigidbody>(true);
}

// Switches bodies, colliders and animation together. While off, kinematic bodies ignore forces and
// trigger colliders push nothing; while on, the animator must be disabled, or it would compete
// with the physics for the pose.
void Player::SetRagdoll(bool on) {
    for (Rigidbody* body : BodiesBelowRoot()) {
        body->SetIsKinematic(!on);
        for (engine::Collider* collider : body->gameObject()->GetComponents<engine::Collider>()) {
            collider->SetIsTrigger(!on);
        }
    }
    if (animator) {
        animator->SetEnabled(!on);
    }
    ragdollOn = on;
}

void Player::ApplyForce(bool isRight, float upwardForce, float sidewardForce) {
    if (!firstTimeForceApplied) {
        // Must come before the push below, since a kinematic body does not react to an impulse.
        SetRagdoll(true);
        firstTimeForceApplied = true;
    }
    if (gloveHitDelay < GLOVE_STUN_SECONDS || !leftForceRigidbody || !rightForceRigidbody) {
        return;
    }
    float g = ModifiersManager::instance ? ModifiersManager::instance->gravity : 1.0f;
    // A random point up to half a unit from the body's position, so equal jumps spin the character
    // differently.
    Vector3 offset = engine::Random::insideUnitSphere() * 0.5f;

    // The lift fades as the head rises faster, so tapping quickly climbs without shooting off.
    float vy = rightForceRigidbody->velocity().y;
    // With normal gravity, t is 0 at a vertical speed of -1 or less and 1 at 7 or more. The factor
    // f is then 1.5 when falling, 0.95 at speed 3 and 0.4 at 7. Under reversed gravity the speeds
    // are mirrored. The head's speed is used for left jumps too.
    float t =
        g >= 0.0f ? engine::Mathf::Clamp01((vy + 1.0f) / 8.0f) : engine::Mathf::Clamp01((1.0f - vy) / 8.0f);
    float f = 1.5f + (0.4f - 1.5f) * t;

    Rigidbody* body = nullptr;
    Vector3 impulse;
    // With forces 10 and 5, g = 1 and f = 1.5, a right jump is (5, 15) and a left one (-5.5,
    // 16.5). A negative g turns the vertical part downward.
    if (isRight) {
        body = rightForceRigidbody.get();
        impulse = {sidewardForce, g * upwardForce * f, 0.0f};
    } else {
        body = leftForceRigidbody.get();
        impulse = {-1.1f * sidewardForce, 1.1f * g * upwardForce * f, 0.0f};
    }
    body->AddForceAtPosition(impulse, body->position() + offset, engine::ForceMode::Impulse);
}

void Player::Update() {
    gloveHitDelay += engine::Time::deltaTime();

    if (leftForceRigidbody) {
        Vector3 p = leftForceRigidbody->position();
        Vector3 held{std::clamp(p.x, minBounds.x, maxBounds.x), std::clamp(p.y, minBounds.y, maxBounds.y),
                     std::clamp(p.z, minBounds.z, maxBounds.z)};
        // The position is written only when the clamp changed it, leaving the physics alone inside
        // the box. The velocity is not touched, and other bodies may reach beyond the bounds.
        if (!(held == p)) {
            leftForceRigidbody->SetPosition(held);
        }
    }

    ModifiersManager* modifiers = ModifiersManager::instance;
    if (modifiers && modifiers->windDirection.x != 0.0f) {
        if (!firstTimeForceApplied) {
            // A character still standing is thrown by the first gust.
            ApplyForce(modifiers->windDirection.x > 0.0f, 100.0f, 70.0f);
        }
        // Each frame one of the two jump bodies is picked with even odds, which makes the
        // character sway rather than glide.
        Rigidbody* pushed =
            engine::Random::value() > 0.5f ? leftForceRigidbody.get() : rightForceRigidbody.get();
        if (pushed) {
            pushed->AddForce(modifiers->windDirection * 200.0f, engine::ForceMode::Force);
        }
    }
}

engine::Transform* Player::GetHeadJoint() const {
    return rightForceRigidbody ? rightForceRigidbody->transform() : nullptr;
}

// Velocities are read before a body becomes kinematic, and all three lists are filled in the same
// order so that one index describes one body. The animator stays off and ragdollOn stays
// unchanged, so the frozen pose holds and IsRagdollOn still reports true.
void Player::PauseRagdoll() {
    allRigidbodies.clear();
    allVelocities.clear();
    allAngularVelocities.clear();
    for (Rigidbody* body : BodiesBelowRoot()) {
        allRigidbodies.emplace_back(body);
        allVelocities.push_back(body->velocity());
        allAngularVelocities.push_back(body->angularVelocity());
        body->SetIsKinematic(true);
        for (engine::Collider* collider : body->gameObject()->GetComponents<engine::Collider>()) {
            collider->SetIsTrigger(true);
        }
    }
}

void Player::ResumeRagdoll() {
    // A character that has not jumped yet belongs in its kinematic idle pose; releasing its bodies
    // here would make it collapse.
    if (!firstTimeForceApplied) {
        return;
    }
    for (const auto& body : allRigidbodies) {
        if (!body) {
            continue;
        }
        body->SetIsKinematic(false);
        for (engine::Collider* collider : body->gameObject()->GetComponents<engine::Collider>()) {
            collider->SetIsTrigger(false);
        }
        body->WakeUp();
    }
    // Bodies must be released first, because a kinematic body would not take the velocity changes.
    StartRoutine(RestoreVelocities());
}

engine::Routine Player::RestoreVelocities() {
    co_await engine::WaitForEndOfFrame{};
    for (std::size_t i = 0; i < allRigidbodies.size() && i < allVelocities.size(); ++i) {
        Rigidbody* body = allRigidbodies[i].get();
        // Empty entries are skipped, not erased, so the indices still match the velocity lists.
        if (!body) {
            continue;
        }
        // A body keeps the velocity it had when it was frozen; the change brings it to the recorded one
        // rather than adding the recorded one again.
        body->AddForce(allVelocities[i] - body->velocity(), engine::ForceMode::VelocityChange);
        Vector3 spin = i < allAngularVelocities.size() ? allAngularVelocities[i] : Vector3{};
        // The spin is corrected by its difference as well; VelocityChange ignores mass, so light
        // and heavy bodies both reach their recorded values.
        body->AddTorque(spin - body->angularVelocity(), engine::ForceMode::VelocityChange);
        engine::Log::Message("angular velocity " + std::to_string(spin.x) + ", " + std::to_string(spin.y) +
                             ", " + std::to_string(spin.z));
    }
}
