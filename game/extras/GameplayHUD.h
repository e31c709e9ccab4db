#pragma once

#include "game/extras/ModifierType.h"
#include "game/screens/BaseMenu.h"

#include <vector>

namespace engine {
class Graphic;
class RawImage;
class Text;
} // namespace engine

/// The screen shown during a match: both sides' names, icons and scores, the timer, the start countdown
/// ending in "GO !!!", name tags that pop in during the countdown, the next modifier's icon and each
/// modifier's name as it is enabled, an encouraging word after the user's baskets and, for beginners, the
/// tap hint. The back key pauses a running match and opens the quit-tournament popup.
class GameplayHUD : public BaseMenu {
public:
    /// Set when the screen wakes and again by Init; cleared when it is destroyed.
    static GameplayHUD* instance;

    engine::Ref<engine::Text> playerName;
    engine::Ref<engine::Text> aiName;
    engine::Ref<engine::Text> playerScore;
    engine::Ref<engine::Text> aiScore;
    /// The countdown digits and "GO !!!".
    engine::Ref<engine::Text> startTimer;
    /// Whole seconds left in the match.
    engine::Ref<engine::Text> timer;
    engine::Ref<engine::RawImage> playerIconRenderer;
    engine::Ref<engine::RawImage> aiIconRenderer;
    /// Name tags with the text children "Name" (the side's name) and "CharName" (the character's name).
    engine::Ref<engine::Transform> nameTagPlayer;
    engine::Ref<engine::Transform> nameTagAI;
    engine::Ref<engine::RawImage> modifierIconRenderer;
    engine::Ref<engine::Text> modifierName;
    /// The banner that holds the modifier's name; it pops in and out.
    engine::Ref<engine::Transform> modifierNameGroup;
    /// The next-modifier group; it fades in and out.
    engine::Ref<engine::Transform> modifierGroup;
    /// Built by Init: the group's pictures and panels, and its texts.
    std::vector<engine::Ref<engine::Graphic>> modifierGroupChildrenMaterials;
    std::vector<engine::Ref<engine::Text>> modifierGroupChildrenTexts;

    /// The modifier whose icon the next-modifier group shows.
    ModifierType nextModifierType = ModifierType::None;
    /// The alpha the next-modifier group is heading to: 1 after a fade-in, 0 after a fade-out or a disable.
    float nextModifierTargetAlpha = 0.0f;
    /// The last modifier whose name was popped.
    ModifierType enabledModifierType = ModifierType::None;
    /// How many times a modifier's name was popped.
    int enabledModifierShownCount = 0;

    /// Where the next-modifier group sits on tall (aspect > 2) and on wide (aspect < 1.6) screens.
    static constexpr float MODIFIER_GROUP_X_TALL = -112.0f;
    static constexpr float MODIFIER_GROUP_X_WIDE = -150.0f;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    void Init() override;
    void Enable(const std::string& arguments) override;
    void Disable() override;
    void HandleBackButton() override { BackButtonCallback(); }

    /// Pauses a running match and opens the quit-tournament popup; nothing during the countdown or after the
    /// end.
    void BackButtonCallback();
    void ScoreAdded(bool isPlayer);
    void ShowStartTimer(int counterStartValue);
    void SetNextModifier(ModifierType modifierType);
    void ShowEnabledModifier(ModifierType modifierType);
    /// Makes the next-modifier group fully transparent at once.
    void DisableNextModifier();
    void FadeInNextModifier();
    void FadeOutNextModifier();

    engine::Routine StartCountDown(int counterStartValue);
    engine::Routine ScaleUpDownModifierName();
    engine::Routine SetNextModifierGroupAlpha(float desiredAlpha);

    /// The timer's text and colour for this many seconds left: whole seconds rounded up, red from 9 down.
    static std::string TimerText(float timeLeft);
    static bool TimerIsRed(float timeLeft);

private:
    void RefreshScores();
    void SetGroupAlpha(float alpha);
    void ScaleNameTags(float scale);
};
