/*
 * Sends the AI rule's jumps through the match controller's ApplyForce, so they move mainPlayer and
 * then notify the object named "PlayerPet" if it has a Pet.
 */
#include "game/match/AutoplayController.h"

#include "game/extras/Pet.h"
#include "game/match/GameplayManager.h"
#include "game/match/Player.h"

#include "engine/core/GameObject.h"

bool AutoplayController::MayAct() const {
    return AIController::MayAct() && !GameplayManager::instance->GetGamePaused();
}

engine::Vector3 AutoplayController::BodyRootPosition() const {
    GameplayManager* match = GameplayManager::instance;
    if (!match || !match->mainPlayer) {
        return {};
    }
    engine::Transform* root = match->mainPlayer->GetFbxRoot();
    // Without a root the player's own transform position serves; without a match or player the
    // result is the zero vector.
    return root ? root->position() : match->GetPlayerPosition();
}

void AutoplayController::Jump(bool isRight) {
    GameplayManager::instance->ApplyForce(isRight);
    if (engine::GameObject* pet = engine::GameObject::Find("PlayerPet")) {
        if (Pet* component = pet->GetComponent<Pet>()) {
            component->InputGiven();
        }
    }
}
