/*
 * Two popups that close through the menu controller. The tournament one either resumes the paused
 * match on the way out or resets the run and rebuilds the screen stack from the main menu.
 */
#include "game/screens/Popups.h"

#include "game/extras/ModifiersManager.h"
#include "game/match/GameplayManager.h"
#include "game/progression/GameStateManager.h"
#include "game/screens/MenuController.h"
#include "game/services/AudioManager.h"

void QuitTournamentPopup::Init() {
    AdjustElementsAffectedByNotch();
    BaseMenu::Init();
}

void QuitTournamentPopup::OKButtonCallback() {
    if (GameStateManager::instance) {
        GameStateManager::instance->ResetTournament();
    }
    if (ModifiersManager::instance) {
        ModifiersManager::instance->ResetModifiers();
    }
    if (GameplayManager::instance) {
        GameplayManager::instance->Init();
    }
    if (AudioManager::instance) {
        AudioManager::instance->PlayMusic(AudioManager::Track::MainMenu, false);
    }
    if (MenuController* menus = menuController.get()) {
        // The stack is emptied first because ShowMenu would replace only the top entry, this
        // popup, and leave the screens under it shown.
        menus->ClearMenusList();
        menus->ShowMenu(MenuType::MainMenuScreen, "");
    }
}

void QuitTournamentPopup::BackButtonCallback() {
    // The match is unpaused here, so the cancel button and the back key both resume it.
    if (GameplayManager::instance) {
        GameplayManager::instance->PauseGame(false);
    }
    if (MenuController* menus = menuController.get()) {
        menus->BackButtonCallback("");
    }
}

void NoAdAvailablePopup::Init() {
    AdjustElementsAffectedByNotch();
    BaseMenu::Init();
}

void NoAdAvailablePopup::BackButtonCallback() {
    if (MenuController* menus = menuController.get()) {
        menus->BackButtonCallback("");
    }
}
