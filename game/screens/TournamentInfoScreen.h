#pragma once

#include "game/screens/BaseMenu.h"

#include "engine/core/Routine.h"

#include <vector>

namespace engine {
class Text;
} // namespace engine

/// The tour map. "next": the city the user works towards, its modifiers and the ladder of every city.
/// "unlocked": the celebration of a completed city, followed by the tour item it unlocked.
class TournamentInfoScreen : public BaseMenu {
public:
    engine::Ref<engine::GameObject> nextTournamentTitle;
    engine::Ref<engine::GameObject> title1;
    engine::Ref<engine::GameObject> title2;
    engine::Ref<engine::Text> cityName;
    engine::Ref<engine::Text> cityDescription;
    /// Modifier badges, each with the children "Icon" and "Name".
    engine::Ref<engine::Transform> modifier1;
    engine::Ref<engine::Transform> modifier2;
    engine::Ref<engine::Transform> modifier3;
    engine::Ref<engine::GameObject> continueButton;
    engine::Ref<engine::GameObject> continueButtonTop;
    engine::Ref<engine::GameObject> panelGlow;
    /// One bar per city, index = city index.
    std::vector<engine::Ref<engine::Transform>> barGroups;
    /// 1 tour info, 2 city advanced.
    int screenType = 1;
    int tutorialSequenceNumber = 1;

    void Init() override;
    void Enable(const std::string& arguments) override;
    void Update() override { MyUpdate(); }
    void HandleBackButton() override { BackButtonCallback(); }

    void SpawnAllBars();
    void FillCityBarGroups();
    void ContinueButtonCallback() { BackButtonCallback(); }
    void BackButtonCallback();
    void ShowUnlockedItem();
    void LetMeSeeButtonCallback();
    void RewardButtonCallback(int index);
    void ReachTheTopGotItButtonCallback();

private:
    void Show(std::string_view path, bool shown);
    void SetText(std::string_view path, const std::string& text);
    engine::Routine RewardHandSequence();
    engine::Routine BackHandSequence();
    engine::Routine GrowNewUnlocked();
    void PlaceHand(engine::Transform* target, engine::Vector3 offset, int orientation);
};
