#include "game/match/InputController.h"

#include "game/extras/Pet.h"
#include "game/match/GameplayManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Screen.h"

using engine::Input;
using engine::Key;

void InputController::Update() {
    GameplayManager* match = GameplayManager::instance;
    if (!match || !match->GetGameplayStarted() || match->GetGameFinished() || match->GetGamePaused()) {
        return;
    }
    bool leftKey = Input::GetKeyDown(Key::Left) || Input::GetKeyDown(Key::A);
    bool rightKey = Input::GetKeyDown(Key::Right) || Input::GetKeyDown(Key::D);

    bool isRight = false;
    if (Input::PointerWentDown()) {
        bool left =
            leftKey || Input::pointerPosition().x < static_cast<float>(engine::Screen::width()) / 2.0f;
        isRight = !left;
    } else if (leftKey) {
        isRight = false;
    } else if (rightKey) {
        isRight = true;
    } else {
        return;
    }

    match->ApplyForce(isRight);
    if (PlayerPet) {
        if (Pet* pet = PlayerPet->gameObject()->GetComponent<Pet>()) {
            pet->InputGiven();
        }
    }
}
