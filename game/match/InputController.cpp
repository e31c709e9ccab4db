/*
 * Polls the input once a frame and passes at most one jump to GameplayManager, then tells the pet.
 * The pause button is handled before the match state is read, so a match it has just paused takes
 * no jump in that frame.
 */
#include "game/match/InputController.h"

#include "game/extras/Pet.h"
#include "game/match/GameplayManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Screen.h"

#include <initializer_list>

using engine::GamepadButton;
using engine::Input;
using engine::Key;

namespace {

bool AnyPadButtonDown(std::initializer_list<GamepadButton> buttons) {
    for (GamepadButton button : buttons) {
        if (Input::GetGamepadButtonDown(button)) {
            return true;
        }
    }
    return false;
}

} // namespace

void InputController::Update() {
    GameplayManager* match = GameplayManager::instance;
    if (match && Input::GetGamepadButtonDown(GamepadButton::Start)) {
        match->PauseRunningMatch();
    }
    // GameplayManager::ApplyForce leaves this check to its caller; without it, taps would move the
    // character during the countdown or a pause.
    if (!match || !match->GetGameplayStarted() || match->GetGameFinished() || match->GetGamePaused()) {
        return;
    }
    // A pad jumps with its shoulders, the stick or the pad pushed to a side, and the left (X) and bottom
    // (A) face buttons; B is the back key.
    bool leftKey = Input::GetKeyDown(Key::Left) || Input::GetKeyDown(Key::A) ||
                   AnyPadButtonDown({GamepadButton::LeftShoulder, GamepadButton::DpadLeft,
                                     GamepadButton::StickLeft, GamepadButton::X});
    bool rightKey = Input::GetKeyDown(Key::Right) || Input::GetKeyDown(Key::D) ||
                    AnyPadButtonDown({GamepadButton::RightShoulder, GamepadButton::DpadRight,
                                      GamepadButton::StickRight, GamepadButton::A});

    bool isRight = false;
    if (Input::PointerWentDown()) {
        // A left key pressed in the same frame overrides the pointer, but a right key does not. On
        // a screen 1000 wide, x = 499 is left and x = 500 is right.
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
