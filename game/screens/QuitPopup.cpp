#include "game/screens/QuitPopup.h"

#include "game/screens/MenuController.h"

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/StoredSettings.h"

void QuitPopup::Init() {
    AdjustElementsAffectedByNotch();
    BaseMenu::Init();
}

void QuitPopup::OKButtonCallback() {
    if (engine::StoredSettings::isOpen()) {
        engine::StoredSettings::Save();
    }
    engine::Log::Message("Quit from the main menu");
    engine::App::Quit();
}

void QuitPopup::BackButtonCallback() {
    if (menuController) {
        menuController->BackButtonCallback("");
    }
}
