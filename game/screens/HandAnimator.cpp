/*
 * Places a pointing hand beside a target and swings it along one axis. Start or
 * SetPositionAndOrientation fixes the rest position, and Update offsets the hand from it by a sine
 * of the time, along x or y as the orientation says.
 */
#include "game/screens/HandAnimator.h"

#include "game/screens/MainMenu.h"

#include "engine/core/Quaternion.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <cmath>

void HandAnimator::Start() {
    if (handType == HandType::CustomizationScreenButton && mainMenu) {
        transform()->SetPosition(mainMenu->GetCustomizationButtonPosition() +
                                 engine::Vector3{-1.0f, 0.0f, 0.0f} * WORLD_UNIT);
    }
    startPosition = transform()->localPosition();
}

void HandAnimator::SetPositionAndOrientation(engine::Vector3 inputPosition, int inputOrientation) {
    orientation = inputOrientation;
    engine::Transform* hand = transform();
    auto place = [&](engine::Vector3 offset, float degrees, engine::Vector3 scale) {
        hand->SetPosition(inputPosition + offset * WORLD_UNIT);
        hand->SetEulerAngles({0.0f, 0.0f, degrees});
        hand->SetLocalScale(scale);
    };
    switch (orientation) {
    case 1:
        place({-1.0f, 0.0f, 0.0f}, -90.0f, {1.0f, 1.0f, 1.0f});
        break;
    case 2:
        // The negative y scale mirrors the picture, so the same -90 degree turn serves the other
        // side.
        place({1.0f, 0.0f, 0.0f}, -90.0f, {1.0f, -1.0f, 1.0f});
        break;
    case 3:
        place({0.0f, -1.0f, 0.0f}, 0.0f, {1.0f, 1.0f, 1.0f});
        break;
    case 4:
        place({0.0f, 1.0f, 0.0f}, 180.0f, {1.0f, 1.0f, 1.0f});
        break;
    default:
        break;
    }
    // Update sets the position from this value, so without it the hand would jump back to its old
    // place.
    startPosition = hand->localPosition();
}

void HandAnimator::Update() {
    float s = std::sin(7.0f * static_cast<float>(engine::Time::time()));
    // d runs between 0 and -40, so the hand moves left or down from rest and back.
    float d = -20.0f * (s + 1.0f);
    if (orientation == 1 || orientation == 2) {
        transform()->SetLocalPosition(startPosition + engine::Vector3{d, 0.0f, 0.0f});
    } else if (orientation == 3 || orientation == 4) {
        transform()->SetLocalPosition(startPosition + engine::Vector3{0.0f, d, 0.0f});
    }
}
