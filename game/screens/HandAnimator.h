#pragma once

#include "game/screens/HandType.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Vector3.h"

class MainMenu;

/// The pointing hand of the tutorials: put next to a button, it swings towards it and back.
class HandAnimator : public engine::Component {
public:
    /// Canvas units in one unit of the offsets a hand is placed with (the hand's own length, roughly).
    static constexpr float WORLD_UNIT = 40.0f;

    /// The local rest position the swing starts from.
    engine::Vector3 startPosition;
    engine::Ref<MainMenu> mainMenu;
    HandType handType = HandType::TrophiesButton;
    /// 1 points right from the left, 2 left from the right (mirrored), 3 up from below, 4 down from above.
    int orientation = 1;

    void Start() override;
    void Update() override;

    /// Puts the hand next to `inputPosition` (world) on the side `inputOrientation` names.
    void SetPositionAndOrientation(engine::Vector3 inputPosition, int inputOrientation);
};
