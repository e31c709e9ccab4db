#pragma once

#include "game/match/AIController.h"

/// Plays the user's character by the AI's rule, in place of the user's taps: for tools and tests that run
/// whole matches unattended. Like the user's input it waits while the match is paused.
class AutoplayController : public AIController {
protected:
    bool MayAct() const override;
    engine::Vector3 BodyRootPosition() const override;
    void Jump(bool isRight) override;
};
