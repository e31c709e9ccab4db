#pragma once

#include "game/screens/BaseMenu.h"

namespace engine {
class Image;
class Text;
} // namespace engine

/// The bracket between matches: a row per round pairing the user with that round's opponent, a cross on
/// every round's loser (the last one stamped in), the best trophy still reachable (downgraded after a lost
/// round), and the next opponent's face revealed. Its continue button starts the next round or, after the
/// final, opens the trophy screen.
class TournamentScreen : public BaseMenu {
public:
    engine::Ref<engine::Text> diamondValue;
    engine::Ref<engine::Text> trophiesValue;
    engine::Ref<engine::Image> trophyBarFill;
    engine::Ref<engine::Text> title;
    engine::Ref<engine::Transform> holder1;
    engine::Ref<engine::Transform> holder2;
    engine::Ref<engine::Transform> holder3;
    engine::Ref<engine::Transform> panel;
    engine::Ref<engine::GameObject> continueButton;
    engine::Vector3 panelStartingPosition;
    engine::Vector3 panelFinalPosition;
    /// The cross that the last result stamps in.
    engine::Ref<engine::Transform> animatedX;
    /// A temporary enlarged copy of that cross.
    engine::Ref<engine::Transform> spawnedX;
    /// Trophy levels: 3 gold, 2 silver, 1 bronze, 0 none.
    int previousTrophy = 3;
    int nextTrophy = 3;

    void Init() override;
    void Enable(const std::string& arguments) override;
    void HandleBackButton() override { BackButtonCallback(); }
    void Update() override { MyUpdate(); }

    void ContinueButtonCallback() { BackButtonCallback(); }
    void BackButtonCallback();
    void ShowNextMenu();
    void TrophyInfoCallback();

    engine::Routine AnimateExtraElements();
    engine::Routine AnimateWinLoss();

private:
    engine::Transform* Holder(int round) const;
    void ShowTrophy(int level);
};
