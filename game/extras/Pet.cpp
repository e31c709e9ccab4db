#include "game/extras/Pet.h"

#include "game/match/Player.h"
#include "game/progression/GameData.h"
#include "game/progression/GameStateManager.h"

#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>

using engine::Vector3;

void Pet::FindOwner() {
    engine::GameObject* owner = engine::GameObject::Find(isPlayer ? "Player" : "AI");
    myPlayer = owner ? owner->GetComponent<Player>() : nullptr;
    myRootJoint = myPlayer ? myPlayer->GetFbxRoot() : nullptr;
}

void Pet::Init() {
    FindOwner();
    isMoving = false;
    if (spinGroup) {
        spinGroup->SetLocalPosition({0.0f, spinGroupOffset, 0.0f});
    }
    if (isPlayer) {
        int current = GameStateManager::instance ? GameStateManager::instance->GetCurrentPet() : 0;
        SetPetIndex(current);
        delayTime = 1.0f;
    }
}

void Pet::SetPetIndex(int val) {
    FindOwner();
    if (spawnedPet) {
        engine::Destroy(spawnedPet.get());
        spawnedPet = nullptr;
    }
    const PetTemplate* pet = GameData::instance ? GameData::instance->GetPet(val) : nullptr;
    if (pet) {
        engine::GameObject* made = engine::Instantiate(pet->prefab, transform());
        if (made && spinGroup) {
            made->transform()->SetParent(spinGroup.get(), true);
        }
        spawnedPet = made;
    } else {
        engine::Log::Warning("Pet: no pet " + std::to_string(val) + " in the catalogue; " + name() +
                             " shows no model");
    }
    petIndex = val;
    ResetToPlayer();
}

std::string Pet::GetPetName() const {
    engine::Log::Message("pet index " + std::to_string(petIndex));
    switch (petIndex) {
    case 1:
        return "Pembo";
    case 2:
        return "Quillo";
    default:
        return "NoPet";
    }
}

void Pet::ResetToPlayer() {
    if (spinGroup) {
        spinGroup->SetLocalRotation(engine::Quaternion::identity());
    }
    if (bobGroup) {
        bobGroup->SetLocalPosition({});
    }
    bobSinLerp = 0.0f;
    movingState = 0;
    if (isPlayer) {
        transform()->SetLocalRotation(leftRotation);
        transform()->SetPosition(initialPosition * -1.0f);
    } else {
        transform()->SetLocalRotation(rightRotation);
        transform()->SetPosition(initialPosition);
    }
}

void Pet::InputGiven() {
    if (movingState == 0) {
        movingState = 1;
    }
}

Vector3 Pet::GetWantedPlayerPosition() {
    Vector3 root = myRootJoint ? myRootJoint->position() : transform()->position();
    petOffset = root.x > 0.0f ? petLeftOffset : petRightOffset;
    return root + petOffset;
}

void Pet::Update() {
    if (petIndex == 0) {
        gameObject()->SetActive(false);
        return;
    }
    if (!isMoving) {
        return;
    }
    if (!myRootJoint) {
        FindOwner();
    }
    if (movingState == 0) {
        return;
    }
    float dt = engine::Time::deltaTime();

    float y = transform()->position().y;
    float lift = y < bobAmplitude ? bobAmplitude - y : 0.0f;
    if (bobGroup) {
        bobGroup->SetLocalPosition({0.0f, lift + std::sin(bobSinLerp * bobSpeed) * bobAmplitude, 0.0f});
    }
    bobSinLerp += dt;

    Vector3 wanted = GetWantedPlayerPosition();
    Vector3 here = transform()->position();
    engine::Quaternion facing = wanted.x > here.x ? rightRotation : leftRotation;
    transform()->SetLocalRotation(
        engine::Quaternion::Slerp(transform()->localRotation(), facing, std::min(1.0f, rotationSpeed * dt)));
    transform()->SetPosition(Vector3::Lerp(here, wanted, std::min(1.0f, followingSpeed * dt)));
}
