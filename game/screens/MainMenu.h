#pragma once

#include "game/screens/BaseMenu.h"

#include "engine/core/Routine.h"
#include "engine/core/Vector3.h"

#include <string>

namespace engine {
class Image;
class RawImage;
class Text;
} // namespace engine

/// The screen the game opens on: diamonds, the city's progress, the tournament and round, a tap to play.
/// It runs the first-start sequence (consent, the tour welcome and its hand), the customisation tutorial
/// hand after the first final, the rating popup now and then, and the weekday cross-promotion.
class MainMenu : public BaseMenu {
public:
    engine::Ref<engine::Text> diamondValue;
    engine::Ref<engine::Text> trophiesValue;
    engine::Ref<engine::RawImage> flagImage;
    /// Its child "Mask/Triangle" is the bar's tip.
    engine::Ref<engine::Image> trophyBarFill;
    /// With the children "Title", "CityName" and "RoundNumber".
    engine::Ref<engine::Transform> tournamentInfoGroup;
    engine::Ref<engine::Transform> playerPetShadow;
    engine::Ref<engine::GameObject> crossPromoButton;
    engine::Ref<engine::GameObject> redDot;
    /// The start sequence has run since launch.
    bool ratePopupShown = false;
    engine::Vector3 customizationButtonFinalPosition;
    engine::Vector3 trophiesButtonFinalPosition;
    /// 0 = Sunday to 6 = Saturday.
    int promotion_Show_Day = 0;
    std::string promotionPreviousTimeKey = "promotionPreviousTimeKey";
    /// With the children "Value" (text) and "Icon" (image).
    engine::Ref<engine::Transform> crossPromoDiamondsGroup;
    bool crossPromoDiamondsSequenceRunning = false;

    void Init() override;
    void Enable(const std::string& arguments) override;
    void UpdateValues() override;
    void HandleBackButton() override { BackButtonCallback(); }

    void TapToPlayCallback();
    void CustomizationCallback();
    void NameCallback();
    void SettingsCallback();
    void TrophyInfoCallback();
    void CrossPromoCallback();
    void WelcomeScreenButtonCallback() { BackButtonCallback(); }
    void BackButtonCallback();

    engine::Vector3 GetCustomizationButtonPosition() const { return customizationButtonFinalPosition; }
    /// The consent popup closed.
    void PersonalizedAdScreenOkButtonClicked();
    /// Developer action: adds gold trophies to the current city.
    void DebugAddGoldTrophies(int value);

    /// Whether some character or hoop is affordable now (the red dot).
    static bool SomethingAffordable();
    /// Whether the rating popup is due at this launch number.
    static bool RatePopupDue(int launchNumber) { return launchNumber % 5 == 0 && launchNumber % 3 != 0; }

private:
    engine::Routine ConsentRoutine();
    engine::Routine StartSequence();
    engine::Routine AppearanceLog();
    engine::Routine CrossPromoReward();
    void SetCrossPromoButton();
    void ShowChild(std::string_view path, bool shown);
    bool ChildShown(std::string_view path) const;
};
