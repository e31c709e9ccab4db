/*
 * Drives one pet through the states held in movingState and swaps its model. InputGiven lifts
 * state 0 to 1, a diamond that has been waited for leads to 2, the loss of that diamond to 3, and
 * the end of the run back to 1. StartRun fills the run fields that StepRun then advances, so it
 * has to come first. Update moves the pet while petIndex is non-zero, isMoving is set and the
 * state is not 0. SetPetIndex ends in ResetToPlayer, so changing the model also sends the pet back
 * to waiting.
 */
#include "game/extras/Pet.h"

#include "game/extras/PetAnimator.h"
#include "game/match/Player.h"
#include "game/progression/GameData.h"
#include "game/progression/GameStateManager.h"
#include "game/util/Trace.h"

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

// The index is recorded even when the catalogue has no such pet: the old model is gone by then, a
// warning is logged, and GetPetIndex still reports `val`.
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
    myRootJoint = myPlayer ? myPlayer->GetFbxRoot() : nullptr;
    SetTrigger("GameEnd");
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

// Does nothing without a model, which lets ResetToPlayer run for a pet that has none.
void Pet::SetTrigger(const char* trigger) {
    if (!spawnedPet) {
        return;
    }
    if (auto* animator = spawnedPet->GetComponentInChildren<PetAnimator>(true)) {
        animator->SetTrigger(trigger);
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
    // With the default initialPosition the user's pet waits at x = -1.1 and the AI's at x = 1.1.
    if (isPlayer) {
        transform()->SetLocalRotation(leftRotation);
        transform()->SetPosition(initialPosition * -1.0f);
    } else {
        transform()->SetLocalRotation(rightRotation);
        transform()->SetPosition(initialPosition);
    }
    SetTrigger("GameEnd");
}

void Pet::InputGiven() {
    if (movingState != 0) {
        return;
    }
    // The state changes even while isMoving is false; Update then keeps the pet still until
    // SetMovingStatus(true), after which it follows at once.
    movingState = 1;
    SetTrigger("GameStart");
    if (isMoving) {
        Trace::Event("pet-awake", {{"side", Side()}});
    }
}

void Pet::NewDiamondSpawned(engine::Transform* inputDiamondTransform) {
    if (diamondTransform) {
        return;
    }
    diamondTransform = inputDiamondTransform;
    diamondTimeElapsed = 0.0f;
}

Vector3 Pet::GetWantedPlayerPosition() {
    Vector3 root = myRootJoint ? myRootJoint->position() : transform()->position();
    // The offset points towards the centre: an owner root at (2, 3, 0) gives (0.9, 2.5, 0). An
    // owner at exactly x = 0 gets petRightOffset. The choice is also left in petOffset.
    petOffset = root.x > 0.0f ? petLeftOffset : petRightOffset;
    return root + petOffset;
}

void Pet::FaceTowards(const Vector3& target, float dt) {
    // Only x decides the facing. The turn factor is capped at 1, so a frame longer than 0.1 s at
    // the default rate lands on the facing instead of overshooting it.
    engine::Quaternion facing = target.x > transform()->position().x ? rightRotation : leftRotation;
    transform()->SetLocalRotation(
        engine::Quaternion::Slerp(transform()->localRotation(), facing, std::min(1.0f, rotationSpeed * dt)));
}

void Pet::StartRun(const Vector3& from, const Vector3& to) {
    startingPositionBeforeRoaming = from;
    roamingFinalPosition = to;
    linearLerpValue = 0.0f;
    float length = Vector3::Distance(from, to);
    // A run of no length is over at once.
    currentRoamingSpeed = length > 1e-4f ? roamingSpeed / length : 1e4f;
}

bool Pet::StepRun(float dt) {
    FaceTowards(roamingFinalPosition, dt);
    // The position uses the progress reached before this frame's step, so the first call leaves
    // the pet at the start point. Later calls on a finished run hold it at the end point.
    transform()->SetPosition(startingPositionBeforeRoaming +
                             (roamingFinalPosition - startingPositionBeforeRoaming) *
                                 std::min(1.0f, linearLerpValue));
    linearLerpValue += currentRoamingSpeed * dt;
    return linearLerpValue > 1.0f;
}

void Pet::Update() {
    // A pet with index 0 switches its own object off; nothing in this class switches it on again.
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
    // Raises the bob near the floor so that its lowest point is at height 0: at y = 0.1 the lift
    // is 0.25, and 0.1 + 0.25 - 0.35 = 0. From y = 0.35 upwards there is no lift.
    float lift = y < bobAmplitude ? bobAmplitude - y : 0.0f;
    if (bobGroup) {
        bobGroup->SetLocalPosition({0.0f, lift + std::sin(bobSinLerp * bobSpeed) * bobAmplitude, 0.0f});
    }
    bobSinLerp += dt;

    switch (movingState) {
    case 1: {
        Vector3 wanted = GetWantedPlayerPosition();
        FaceTowards(wanted, dt);
        Vector3 here = transform()->position();
        // Covers a share of the remaining gap each frame, 4% for a 0.02 s frame at the default
        // rate, so the pet slows as it closes in.
        transform()->SetPosition(Vector3::Lerp(here, wanted, std::min(1.0f, followingSpeed * dt)));
        if (diamondTransform) {
            // The delay counts in this state alone; a diamond that appears during a return run has
            // to wait until the pet is following again.
            diamondTimeElapsed += dt;
            if (diamondTimeElapsed > delayTime) {
                StartRun(transform()->position(), diamondTransform->position());
                movingState = 2;
                Trace::Event("pet-fetching", {{"side", Side()}});
            }
        }
        break;
    }
    case 2:
        // The run's end was fixed when it started, and its completion is ignored here: the pet
        // stays at the end point until diamondTransform tests false, which no code in this class
        // brings about by assignment.
        if (diamondTransform) {
            StepRun(dt);
        } else {
            Vector3 here = transform()->position();
            // The return run covers 70% of the way to the place beside the owner, 3.5 of 5 units
            // for example; following closes the rest smoothly.
            StartRun(here, here + (GetWantedPlayerPosition() - here) * 0.7f);
            movingState = 3;
        }
        break;
    case 3:
        if (StepRun(dt)) {
            movingState = 1;
        }
        break;
    default:
        break;
    }
}
