#pragma once

#include "game/screens/BaseMenu.h"

namespace engine {
class Image;
class Text;
} // namespace engine

/// Closes a tournament: awards and records the trophy that the rounds won earn, flies it in, and offers a
/// rewarded video that pays the trophy's diamonds. Every way out replaces the tournament with a new one.
class TrophyScreen : public BaseMenu {
public:
    engine::Ref<engine::Text> diamondValue;
    engine::Ref<engine::Text> trophiesValue;
    engine::Ref<engine::Image> trophyBarFill;
    engine::Ref<engine::Transform> trophyGroup;
    engine::Ref<engine::GameObject> titleText;
    /// The rewarded-video button.
    engine::Ref<engine::GameObject> lookInside;
    /// The decline button, shown 2 s after the screen opens.
    engine::Ref<engine::GameObject> noThanks;
    /// Shown instead of the two after a tournament without a win.
    engine::Ref<engine::GameObject> continueButton;
    engine::Vector3 trophyFinalPosition;
    engine::Vector3 trophyStartPosition;
    engine::Vector3 trophyFinalScale{1.0f, 1.0f, 1.0f};
    engine::Vector3 trophyStartScale{0.38f, 0.38f, 0.38f};
    int numWins = 0;
    bool waitingForAdToFinish = false;
    bool cityCompleted = false;

    void Init() override;
    void Enable(const std::string& arguments) override;
    void HandleBackButton() override { BackButtonCallback(); }
    void Update() override { MyUpdate(); }

    void LookInsideCallback();
    void TrophyScreenAdFinished(bool value);
    void NoThanksCallback() { BackButtonCallback(); }
    void ContinueButtonCallback() { BackButtonCallback(); }
    void BackButtonCallback();
    void TrophyInfoCallback();

    engine::Routine AnimateTrophy();
    engine::Routine NextScreenAfterSometime();
    engine::Routine ShowNoThanksAfterSomeTime();

private:
    void StopScreenRoutines();
    void SetChildActive(const char* path, bool active);
};
