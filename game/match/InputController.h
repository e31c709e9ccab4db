#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

/// Turns the user's taps and keys into jumps of the user's character: the left half of the screen, the
/// left arrow or A jump left; the right half, the right arrow or D jump right; a pad's left or right
/// shoulder, stick, pad or face button (X left, A right) the same. At most one jump a frame. A pad's Start
/// button pauses a running match.
class InputController : public engine::Component {
public:
    /// The user's pet, told about every jump.
    engine::Ref<engine::Transform> PlayerPet;

    void Update() override;
};
