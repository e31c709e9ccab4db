#pragma once

#include "game/extras/ModifierType.h"

#include "engine/core/Component.h"

/// The screen shown during a match. The modifier schedule drives its next-modifier group (the icon of the
/// modifier to come, faded in and out) and its banner with the name of each modifier as it is enabled.
/// Each entry point records what it was given, so the drawing can follow it and tests can read it.
class GameplayHUD : public engine::Component {
public:
    /// Set when the object wakes; cleared when it is destroyed.
    static GameplayHUD* instance;

    /// The modifier whose icon the next-modifier group shows.
    ModifierType nextModifierType = ModifierType::None;
    /// The alpha the next-modifier group is heading to: 1 after a fade-in, 0 after a fade-out or a disable.
    float nextModifierTargetAlpha = 0.0f;
    /// The last modifier whose name was popped.
    ModifierType enabledModifierType = ModifierType::None;
    /// How many times a modifier's name was popped.
    int enabledModifierShownCount = 0;

    void Awake() override;
    void OnDestroy() override;

    /// Puts the modifier's icon into the next-modifier group.
    void SetNextModifier(ModifierType modifierType);
    /// Pops the enabled modifier's name.
    void ShowEnabledModifier(ModifierType modifierType);
    /// Makes the next-modifier group fully transparent at once.
    void DisableNextModifier();
    void FadeInNextModifier();
    void FadeOutNextModifier();
};
