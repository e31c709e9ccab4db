/*
 * Steers a character by timed decisions. Update checks for a stuck body every frame but calls
 * Decide when forceDelay has run out, and Decide either holds or jumps and then sets the next
 * delay. MayAct, BodyRootPosition and Jump are virtual, so a subclass can drive another body with
 * the same rule.
 */
#include "game/match/AIController.h"

#include "game/extras/ModifiersManager.h"
#include "game/extras/Pet.h"
#include "game/match/GameplayManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

void AIController::Start() {
    Init(0);
    if (GameplayManager::instance) {
        Listen(GameplayManager::instance->GameplayInit, [this](int value) { Init(value); });
    }
}

void AIController::Init(int) {
    forceDelay = 0.5f;
    if (GameplayManager::instance) {
        hoopPositionY = GameplayManager::instance->GetFinalHoopPositionY();
    }
}

bool AIController::MayAct() const {
    GameplayManager* match = GameplayManager::instance;
    return match && match->GetGameplayStarted() && !match->GetGameFinished();
}

engine::Vector3 AIController::BodyRootPosition() const {
    return GameplayManager::instance ? GameplayManager::instance->GetAIFbxRootPosition() : engine::Vector3{};
}

// Uses the GameplayManager without a null check; it relies on MayAct having found one earlier in
// the frame.
void AIController::Jump(bool isRight) {
    GameplayManager::instance->ApplyForceOnAI(isRight);
    if (engine::GameObject* pet = engine::GameObject::Find("AIPet")) {
        if (Pet* component = pet->GetComponent<Pet>()) {
            component->InputGiven();
        }
    }
}

void AIController::Update() {
    if (!MayAct() || tovikLevelAI) {
        return;
    }
    CheckStuck();
    forceDelay -= engine::Time::deltaTime();
    if (forceDelay >= 0.0f) {
        return;
    }
    Decide();
}

void AIController::CheckStuck() {
    stuck = false;
    engine::Vector3 p = BodyRootPosition();
    float now = static_cast<float>(engine::Time::time());
    // Compares squared distance, so a move of about 0.71 units counts. The reference point stays
    // put until then, which lets slow drift add up to a move.
    if ((p - lastAIFbxRootPosition).sqrMagnitude() >= 0.5f) {
        lastAIFbxRootPosition = p;
        lastPositionTime = now;
    } else if (now > lastPositionTime + 1.0f) {
        stuck = true;
    }
}

float AIController::LeftJumpProbability(float x, float y, float hoopY, float g, float difficulty) {
    // Maps x from -4 to 4 onto 0 to 1; positions further out count as the edge.
    float t = engine::Mathf::Clamp01((x + 4.0f) / 8.0f);
    bool low = g > 0.0f ? y < hoopY - 1.5f : y > hoopY + 1.5f;
    // Up high the body jumps towards the hoop; down low it jumps away from it, climbing first and coming
    // back in from above.
    if (low) {
        // At difficulty 0.8 a low body jumps left with probability 0.8 at x = -4, 0.5 at the
        // centre and 0.2 at x = 4.
        return difficulty + (1.0f - 2.0f * difficulty) * t;
    }
    // The mirror of the low case: at x = 2, t is 0.75 and the result is 0.2 + 0.6 x 0.75 = 0.65. A
    // difficulty of 0.5 gives 0.5 everywhere in both cases.
    return (1.0f - difficulty) + (2.0f * difficulty - 1.0f) * t;
}

void AIController::Decide() {
    if (GameplayManager::instance) {
        hoopPositionY = GameplayManager::instance->GetFinalHoopPositionY();
    }
    engine::Vector3 p = BodyRootPosition();
    float g = ModifiersManager::instance ? ModifiersManager::instance->GetGravity() : 1.0f;

    // Holding means setting a new delay without jumping. A stuck body skips this, or it could hold
    // in the same place forever.
    if (p.x > -HOLD_HALF_WIDTH && p.x < HOLD_HALF_WIDTH && !stuck) {
        bool above = g > 0.0f ? p.y > hoopPositionY : p.y < hoopPositionY;
        // Tested after `above`, so with normal gravity and the hoop at 8 it covers heights over
        // 5.5 up to 8. A lower body goes on to the jump.
        bool near = g > 0.0f ? p.y > hoopPositionY - 2.5f : p.y < hoopPositionY + 2.5f;
        if (above) {
            forceDelay = engine::Random::Range(0.2f, 0.35f);
            return;
        }
        if (near) {
            forceDelay = engine::Random::Range(0.3f, 0.4f);
            return;
        }
    }

    float leftProbability = LeftJumpProbability(p.x, p.y, hoopPositionY, g, difficulty);
    bool isLeft = engine::Random::value() < leftProbability;
    Jump(!isLeft);

    forceDelay = engine::Random::Range(0.2f, 0.35f);
    stuck = false;
}
