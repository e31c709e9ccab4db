#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

/// Turns the user's taps and keys into jumps of the user's character: the left half of the screen, the
/// left arrow or A jump left; the right half, the right arrow or D jump right. At most one jump a frame.
class InputController : public engine::Component {
public:
    /// The user's pet, told about every jump.
    engine::Ref<engine::Transform> PlayerPet;

    void Update() override;
};
