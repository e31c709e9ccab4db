/*
 * Confirms leaving the game: OK logs the choice and asks the application to quit, while cancel and
 * the back key both close the popup through the menu controller.
 */
#include "game/screens/QuitPopup.h"

#include "game/screens/MenuController.h"

#include "engine/core/Log.h"
#include "engine/platform/Application.h"

void QuitPopup::Init() {
    AdjustElementsAffectedByNotch();
    BaseMenu::Init();
}

void QuitPopup::OKButtonCallback() {
    engine::Log::Message("Quit from the main menu");
    // Saves the store, then the frame loop stops.
    engine::Application::Quit();
}

void QuitPopup::BackButtonCallback() {
    if (menuController) {
        menuController->BackButtonCallback("");
    }
}
