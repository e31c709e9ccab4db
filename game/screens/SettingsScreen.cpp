/*
 * Runs the settings popup as a thin layer over GameStateManager, which holds the switch values. A
 * switch callback writes the flipped value there, passes it to the audio manager where that
 * applies, and then redraws from the stored state, so the picture follows what was stored. The
 * remaining buttons open web pages or move between menus through the menu controller.
 */
#include "game/screens/SettingsScreen.h"

#include "game/match/GameplayManager.h"
#include "game/progression/GameStateManager.h"
#include "game/screens/MenuController.h"
#include "game/screens/WebAddresses.h"
#include "game/services/AudioManager.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"

namespace {

// Exactly one of the two children ends up visible when both exist; a missing group or child is
// skipped.
void ShowSwitch(engine::Transform* group, bool on) {
    if (!group) {
        return;
    }
    if (engine::Transform* active = group->Find("Active")) {
        active->gameObject()->SetActive(on);
    }
    if (engine::Transform* inactive = group->Find("Inactive")) {
        inactive->gameObject()->SetActive(!on);
    }
}

} // namespace

void SettingsScreen::Init() {
    AdjustElementsAffectedByNotch();
    BaseMenu::Init();
    if (GameplayManager::instance && GameplayManager::instance->ISIOSVersion14()) {
        DisableAdsPrivacyButton();
    }
}

void SettingsScreen::DisableAdsPrivacyButton() {
    if (engine::Transform* holder = panelHolder.get()) {
        if (engine::Transform* button = holder->Find("AdsPrivacyButton")) {
            if (auto* press = button->gameObject()->GetComponent<engine::Button>()) {
                press->SetInteractable(false);
            }
        }
    }
    if (adsPrivacyButtonActivState) {
        adsPrivacyButtonActivState->gameObject()->SetActive(false);
    }
    if (adsPrivacyButtonInActivState) {
        adsPrivacyButtonInActivState->gameObject()->SetActive(true);
    }
}

void SettingsScreen::Enable(const std::string& arguments) {
    BaseMenu::Enable(arguments);
    DrawSwitches();
    // Tested again on opening as well as in Init, so the button is disabled even if
    // GameplayManager had no instance when Init ran.
    if (GameplayManager::instance && GameplayManager::instance->ISIOSVersion14()) {
        DisableAdsPrivacyButton();
    }
}

void SettingsScreen::DrawSwitches() {
    GameStateManager* state = GameStateManager::instance;
    if (!state) {
        return;
    }
    ShowSwitch(soundsGroup.get(), state->GetSoundsEnabled());
    ShowSwitch(vibrationsGroup.get(), state->GetVibrationsEnabled());
}

void SettingsScreen::SoundsButtonCallback() {
    GameStateManager* state = GameStateManager::instance;
    if (!state) {
        return;
    }
    // The new value comes from the sound setting alone and is given to music too. If sounds were
    // on and music off, one press turns both off, and the next turns both on.
    bool v = !state->GetSoundsEnabled();
    state->SetSoundsEnabled(v);
    state->SetMusicEnabled(v);
    if (AudioManager* audio = AudioManager::instance) {
        audio->SetMusicActive(v);
        audio->SetSoundEffectsActive(v);
    }
    DrawSwitches();
}

void SettingsScreen::VibrationsButtonCallback() {
    if (GameStateManager* state = GameStateManager::instance) {
        state->SetVibrationsEnabled(!state->GetVibrationsEnabled());
    }
    DrawSwitches();
}

void SettingsScreen::PrivacyPolicyButtonCallback() {
    engine::WebLinks::Open(WebAddresses::PrivacyPolicy());
}

void SettingsScreen::TOSButtonCallback() {
    engine::WebLinks::Open(WebAddresses::TermsOfService());
}

void SettingsScreen::AdsPrivacyButtonCallback() {
    if (menuController) {
        menuController->ShowMenu(MenuType::PersonalizedAdScreen, "");
    }
}

void SettingsScreen::BackButtonCallback() {
    if (menuController) {
        menuController->BackButtonCallback("");
    }
}

void SettingsScreen::DebugAddDiamonds() {
    if (GameStateManager::instance) {
        GameStateManager::instance->AddDiamonds(30000);
    }
}

void SettingsScreen::DebugAddGoldTrophies(int value) {
    GameStateManager* state = GameStateManager::instance;
    if (!state) {
        return;
    }
    // The new total and the amount added are passed separately: 3 trophies plus 2 passes 5 and 2.
    // The tournament is reset and the menus change only when this call returns true.
    if (state->SetTrophiesWonGold(state->GetTrophiesWonGold() + value, value)) {
        state->ResetTournament();
        if (GameplayManager::instance) {
            GameplayManager::instance->Init();
        }
        if (menuController) {
            // Settings is left first, and then the tour screen is opened; the argument "unlocked"
            // selects its celebration mode.
            menuController->BackButtonCallback("");
            menuController->ShowMenu(MenuType::TournamentInfoScreen, "unlocked");
        }
    }
}
