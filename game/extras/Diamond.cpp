/*
 * Runs one diamond from its pop-in to its removal. Start looks up the parts under the root and
 * launches two routines, one for the growth and one for the endless spin and sparkle, while Update
 * counts down the remaining life. A touch by a character part or a pet decides who took it,
 * reports that to the spawner and the effects, and ends in the same Remove as an expiry. Scaling
 * and destruction go through Root, because the component itself sits on a child.
 */
#include "game/extras/Diamond.h"

#include "game/extras/DiamondSpawner.h"
#include "game/extras/FXManager.h"
#include "game/extras/Pet.h"
#include "game/match/CharacterType.h"
#include "game/match/Player.h"
#include "game/util/MyMath.h"
#include "game/util/Trace.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"

#include <cmath>

using engine::Vector3;

namespace {
// Character body parts (the basket body and the others) and pets.
constexpr int BASKET_BODY_LAYER = 8;
constexpr int CHARACTER_PART_LAYER = 12;
constexpr int PET_LAYER = 18;
} // namespace

engine::Transform* Diamond::Root() const {
    engine::Transform* parent = transform()->parent();
    // The root is the template's top object: the child of "DiamondGroup", or this object's parent.
    return parent ? parent : transform();
}

void Diamond::Start() {
    engine::Transform* root = Root();
    gem = root->Find("diamond");
    shine1 = root->Find("Shine1");
    shine2 = root->Find("Shine2");
    // The full size has to be read before the next line shrinks the root to currentScale, which
    // starts at 0; in the other order the pop-in would grow towards nothing.
    initialScale = root->localScale().x;
    root->SetLocalScale(Vector3::one() * currentScale);
    StartRoutine("ScaleUp", ScaleUp());
    StartRoutine("AnimateDiamond", AnimateDiamond());
}

engine::Routine Diamond::ScaleUp() {
    float t = 0.0f;
    while (t < 1.0f) {
        currentScale = MyMath::EaseOutElastic(t) * initialScale;
        Root()->SetLocalScale(Vector3::one() * currentScale);
        t += engine::Time::deltaTime();
        co_await engine::WaitForEndOfFrame{};
    }
    // The loop ends with the last eased value before t reached 1, so the exact full size is set
    // here.
    Root()->SetLocalScale(Vector3::one() * initialScale);
}

engine::Routine Diamond::AnimateDiamond() {
    while (true) {
        float dt = engine::Time::deltaTime();
        // A quarter turn per second at any frame rate: a frame of 0.02 s turns the shines by 1.8
        // degrees.
        engine::Quaternion aboutZ = engine::Quaternion::AngleAxis(90.0f * dt, Vector3::forward());
        for (const auto& shine : {shine1, shine2}) {
            if (shine) {
                shine->SetRotation(aboutZ * shine->rotation());
            }
        }
        if (gem) {
            gem->SetRotation(engine::Quaternion::AngleAxis(90.0f * dt, Vector3::up()) * gem->rotation());
        }
        // Both shines pulse between scale 0 and 1 about every 1.57 s, since (sin + 1) * 0.5 maps
        // -1..1 to 0..1. The second runs half a second ahead, so they do not swell together: at
        // clock 0 the first is at 0.5 and the second at about 0.95.
        double clock = engine::Time::time();
        if (shine1) {
            shine1->SetLocalScale(Vector3::one() * static_cast<float>((std::sin(4.0 * clock) + 1.0) * 0.5));
        }
        if (shine2) {
            shine2->SetLocalScale(Vector3::one() *
                                  static_cast<float>((std::sin(4.0 * (clock + 0.5)) + 1.0) * 0.5));
        }
        co_await engine::WaitForEndOfFrame{};
    }
}

void Diamond::Update() {
    destroyTime -= engine::Time::deltaTime();
    if (destroyTime < 0.0f) {
        Trace::Event("diamond-expired");
        Remove();
    }
}

void Diamond::Remove() {
    StopRoutine("ScaleUp");
    StopRoutine("AnimateDiamond");
    engine::Destroy(Root()->gameObject());
    // After an expiry destroyTime stays below zero, so one more Update would record the event and
    // remove the diamond again; the component is switched off for that reason.
    SetEnabled(false);
}

void Diamond::OnTriggerEnter(engine::Collider& other) {
    int layer = other.gameObject()->layer();
    // Several body parts can enter the trigger during one touch; collected lets the first one
    // count and turns the others away.
    if (collected || (layer != BASKET_BODY_LAYER && layer != CHARACTER_PART_LAYER && layer != PET_LAYER)) {
        return;
    }
    // The collider belongs to a body part, but the Player or Pet is looked up on the topmost
    // object of its hierarchy. If the component is not there, the diamond counts for the AI.
    engine::GameObject* takerRoot = other.transform()->root()->gameObject();
    bool forUser = false;
    const char* by = "ai";
    if (layer == PET_LAYER) {
        Pet* pet = takerRoot->GetComponent<Pet>();
        forUser = pet && pet->GetIsPlayer();
        by = forUser ? "player-pet" : "ai-pet";
    } else {
        Player* player = takerRoot->GetComponent<Player>();
        forUser = player && player->GetCharacterType() == CharacterType::Player;
        by = forUser ? "player" : "ai";
    }
    engine::Log::Message("Diamond hit");
    collected = true;
    Trace::Event("diamond-taken", {{"by", by}});

    if (engine::GameObject* managers = engine::GameObject::Find("Managers")) {
        if (DiamondSpawner* spawner = managers->GetComponent<DiamondSpawner>()) {
            spawner->DiamondCollected(forUser);
        }
    }
    if (FXManager::instance) {
        FXManager::instance->DiamondCollected(transform()->position());
    }
    Remove();
}
