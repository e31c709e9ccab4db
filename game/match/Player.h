#pragma once

#include "game/match/CharacterType.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Vector3.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/Rigidbody.h"

#include <vector>

class CharacterAnimator;

/// One of the two characters of a match, on the scene objects "Player" and "AI": a ragdoll dressed in a
/// skin from the catalogue. It stands in its idle pose until its first jump turns it into a ragdoll; from
/// then on each jump is one impulse, upward and sideways, at one of its two jump bodies.
class Player : public engine::Component {
public:
    CharacterType characterType = CharacterType::Player;
    /// The skin's idle animation; enabled exactly while the ragdoll is off.
    engine::Ref<CharacterAnimator> animator;
    /// Given to every collider of the ragdoll.
    engine::PhysicMaterial ragdollPhysicsMaterial;
    /// The skin made for this match, a child of the character's root.
    engine::Ref<engine::Transform> playerSkinTransform;
    /// Root of the skin's skeleton; every ragdoll body is on it or below it.
    engine::Ref<engine::Transform> fbxRoot;
    /// Receives left jumps and is the body held inside the bounds.
    engine::Ref<engine::Rigidbody> leftForceRigidbody;
    /// Receives right jumps; it is the head.
    engine::Ref<engine::Rigidbody> rightForceRigidbody;
    /// The character has become a ragdoll.
    bool firstTimeForceApplied = false;
    /// Seconds since the glove last hit the character.
    float gloveHitDelay = 100000.0f;
    /// The box, in world space, that holds leftForceRigidbody.
    engine::Vector3 minBounds;
    engine::Vector3 maxBounds;
    std::vector<engine::Ref<engine::Rigidbody>> allRigidbodies;
    std::vector<engine::Vector3> allVelocities;
    std::vector<engine::Vector3> allAngularVelocities;

    /// Jumps within this many seconds of a glove hit are ignored.
    static constexpr float GLOVE_STUN_SECONDS = 0.5f;

    void Start() override;
    void Update() override;

    /// Dresses the character for a new match: a fresh skin in its idle pose (the argument is ignored).
    void Init(int value);
    /// One jump. The first one turns the ragdoll on, even when the jump itself is then ignored.
    void ApplyForce(bool isRight, float upwardForce, float sidewardForce);
    /// Jumps are ignored for the next half second.
    void GloveHit() { gloveHitDelay = 0.0f; }
    engine::Transform* GetFbxRoot() const { return fbxRoot.get(); }
    /// The head: the transform of rightForceRigidbody.
    engine::Transform* GetHeadJoint() const;
    CharacterType GetCharacterType() const { return characterType; }
    engine::Transform* GetPlayerSkinTransform() const { return playerSkinTransform.get(); }
    /// Freezes the ragdoll, remembering its velocities.
    void PauseRagdoll();
    /// Restores a frozen ragdoll with the velocities it had.
    void ResumeRagdoll();

    bool IsRagdollOn() const { return ragdollOn; }

private:
    void SetRagdoll(bool on);
    std::vector<engine::Rigidbody*> BodiesBelowRoot() const;
    engine::Routine RestoreVelocities();

    bool ragdollOn = false;
};
