#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

#include <string>

class Player;

/// A small companion that hovers beside a character ("PlayerPet" for the user, "AIPet" for the AI). Its
/// model is made from the catalogue's pet templates. It waits at its start place until its owner's first
/// jump, then follows the owner, bobbing and turning to face where it goes; when a diamond appears it runs
/// to it after a short delay, and what it touches counts for its owner.
class Pet : public engine::Component {
public:
    engine::Ref<Player> myPlayer;
    /// The owner's body root; the pet follows it.
    engine::Ref<engine::Transform> myRootJoint;
    /// The pet takes part in the match.
    bool isMoving = false;
    /// Start place; the user's pet uses it negated.
    engine::Vector3 initialPosition{1.1f, 0.0f, 0.0f};
    engine::Vector3 petOffset{-1.1f, 1.45f, 0.0f};
    /// Offsets from the owner when the owner is right, or left, of the centre.
    engine::Vector3 petLeftOffset{-1.1f, -0.5f, 0.0f};
    engine::Vector3 petRightOffset{1.1f, -0.5f, 0.0f};
    /// True for the user's pet.
    bool isPlayer = false;
    engine::Quaternion leftRotation = engine::Quaternion::Euler(0.0f, 230.0f, 0.0f);
    engine::Quaternion rightRotation = engine::Quaternion::Euler(0.0f, 140.0f, 0.0f);
    /// Seconds spent following since the pet took its target diamond.
    float diamondTimeElapsed = 0.0f;
    /// The diamond the pet is after.
    engine::Ref<engine::Transform> diamondTransform;
    /// Seconds before running to a diamond; Init sets 1 for the user's pet.
    float delayTime = 3.0f;
    /// 0 waiting, 1 following, 2 fetching, 3 returning.
    int movingState = 0;
    /// Smoothing rate while following, per second.
    float followingSpeed = 2.0f;
    /// Speed of a run, world units per second.
    float roamingSpeed = 3.0f;
    /// Smoothing rate of turning, per second.
    float rotationSpeed = 10.0f;
    /// Where the current run began and ends, and its progress (0 to 1) and progress per second.
    engine::Vector3 startingPositionBeforeRoaming;
    float linearLerpValue = 0.0f;
    float currentRoamingSpeed = 1.0f;
    engine::Vector3 roamingFinalPosition;
    /// Holder of the model, lifted by spinGroupOffset; bobGroup moves up and down.
    engine::Ref<engine::Transform> spinGroup;
    engine::Ref<engine::Transform> bobGroup;
    float bobAmplitude = 0.35f;
    /// Radians per second.
    float bobSpeed = 10.0f;
    float bobSinLerp = 0.0f;
    float spinGroupOffset = 0.35f;

    void Update() override;

    /// Finds the owner, stops the pet and, for the user's pet, shows the stored current pet.
    void Init();
    /// Replaces the model by a copy of the catalogue's pet `val` (0 stands for no pet).
    void SetPetIndex(int val);
    int GetPetIndex() const { return petIndex; }
    /// "Pembo", "Quillo", or "NoPet" for any other index.
    std::string GetPetName() const;
    void SetMovingStatus(bool stat) { isMoving = stat; }
    bool GetMovingStatus() const { return isMoving; }
    bool GetIsPlayer() const { return isPlayer; }
    /// Back to the start place, waiting.
    void ResetToPlayer();
    /// The owner jumped: a waiting pet wakes and follows.
    void InputGiven();
    /// A diamond was placed: the pet takes it as target unless it is after a live one.
    void NewDiamondSpawned(engine::Transform* inputDiamondTransform);
    /// The model made from the catalogue, or null.
    engine::GameObject* GetSpawnedPet() const { return spawnedPet.get(); }

    /// The place beside the owner the pet follows: the owner's body root plus the offset of its side.
    engine::Vector3 GetWantedPlayerPosition();

private:
    void FindOwner();
    void FaceTowards(const engine::Vector3& target, float dt);
    void StartRun(const engine::Vector3& from, const engine::Vector3& to);
    /// Moves along the current run; true once it is complete.
    bool StepRun(float dt);
    void SetTrigger(const char* trigger);
    const char* Side() const { return isPlayer ? "player" : "ai"; }

    int petIndex = 0;
    engine::Ref<engine::GameObject> spawnedPet;
};
