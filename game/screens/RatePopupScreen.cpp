/*
 * Sends the player to the store page and closes; backing out stores nothing.
 */
#include "game/screens/RatePopupScreen.h"

#include "game/progression/StoredKeys.h"
#include "game/screens/MenuController.h"
#include "game/screens/WebAddresses.h"

#include "engine/core/StoredSettings.h"

void RatePopupScreen::Init() {
    AdjustElementsAffectedByNotch();
    BaseMenu::Init();
}

void RatePopupScreen::SubmitButtonCallback() {
    engine::StoredSettings::SetInt(StoredKeys::ALREADY_RATED, 1);
    // Saved before the store page opens, so the answer is kept even if the game does not come back
    // from the background.
    engine::StoredSettings::Save();
    engine::WebLinks::Open(WebAddresses::StorePage());
    BackButtonCallback();
}

void RatePopupScreen::BackButtonCallback() {
    if (menuController) {
        menuController->BackButtonCallback("");
    }
}
