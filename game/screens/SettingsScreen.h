#pragma once

#include "game/screens/BaseMenu.h"

/// The settings popup: one sound switch (effects and music together), the vibration switch, the legal
/// links and the personalised-ads consent.
class SettingsScreen : public BaseMenu {
public:
    /// Each with the children "Active" and "Inactive".
    engine::Ref<engine::Transform> soundsGroup;
    engine::Ref<engine::Transform> vibrationsGroup;
    /// Holds "TOSButton", "PrivacyPolicyButton", "PrivacyButton" and "AdsPrivacyButton".
    engine::Ref<engine::Transform> panelHolder;
    engine::Ref<engine::Transform> adsPrivacyButtonActivState;
    engine::Ref<engine::Transform> adsPrivacyButtonInActivState;

    void Init() override;
    void Enable(const std::string& arguments) override;
    void HandleBackButton() override { BackButtonCallback(); }

    void SoundsButtonCallback();
    void VibrationsButtonCallback();
    void PrivacyPolicyButtonCallback();
    void TOSButtonCallback();
    void PrivacyButtonCallback() {}
    void AdsPrivacyButtonCallback();
    void BackButtonCallback();

    /// Developer actions.
    void DebugAddDiamonds();
    void DebugAddGoldTrophies(int value);

private:
    void DrawSwitches();
    void DisableAdsPrivacyButton();
};
