#include "game/screens/MenuController.h"

#include "game/screens/BaseMenu.h"
#include "game/services/AudioManager.h"
#include "game/util/Trace.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

MenuController* MenuController::instance = nullptr;

void MenuController::Start() {
    instance = this;
    BaseMenu::ForgetBackPress();
    // Screens measure where their buttons sit while they set up, so the canvas is laid out first.
    if (auto* canvas = GetComponent<engine::Canvas>()) {
        canvas->UpdateFrame();
    }
    for (const auto& ref : menusList) {
        if (BaseMenu* menu = ref.get()) {
            menu->gameObject()->SetActive(true);
            menu->Init();
            menu->Disable();
        }
    }
    if (Find(MenuType::MainMenuScreen)) {
        ShowMenu(MenuType::MainMenuScreen, "");
    }
}

void MenuController::OnDestroy() {
    if (instance == this) {
        instance = nullptr;
    }
}

bool MenuController::IsPopup(MenuType type) {
    switch (type) {
    case MenuType::SettingsScreen:
    case MenuType::NameScreen:
    case MenuType::NotEnoughDiamondsPopup:
    case MenuType::NoAdsAvailablePopup:
    case MenuType::RatePopupScreen:
    case MenuType::PersonalizedAdScreen:
    case MenuType::QuitScreen:
    case MenuType::QuitTournamentScreen:
    case MenuType::TournamentInfoScreen:
    case MenuType::CrossPromoScreen:
        return true;
    default:
        return false;
    }
}

BaseMenu* MenuController::Find(MenuType type) const {
    for (const auto& ref : menusList) {
        if (BaseMenu* menu = ref.get(); menu && menu->Type() == type) {
            return menu;
        }
    }
    return nullptr;
}

void MenuController::EnableMenu(BaseMenu* menu, const std::string& arguments) {
    if (!menu) {
        return;
    }
    if (!menu->gameObject()->activeSelf()) {
        menu->Enable(arguments);
        if (AudioManager::instance) {
            AudioManager::instance->PlaySoundEffect("MenuSlide");
        }
    }
    menu->UpdateValues();
}

void MenuController::DisableMenu(BaseMenu* menu) {
    if (menu && menu->gameObject()->activeSelf()) {
        menu->Disable();
    }
}

void MenuController::ShowMenu(MenuType type, const std::string& arguments) {
    BaseMenu* menu = Find(type);
    shownHistory.push_back({type, arguments, menu});
    bool popup = menu ? menu->IsPopup() : IsPopup(type);
    if (!popup && !currentMenus.empty()) {
        DisableMenu(currentMenus.back().menu.get());
        currentMenus.pop_back();
    }
    if (menu) {
        Trace::Event("screen", {{"name", menu->name()}, {"arguments", arguments}});
    }
    EnableMenu(menu, arguments);
    currentMenus.push_back({type, arguments, menu});
}

void MenuController::BackButtonCallback(const std::string&) {
    if (currentMenus.size() > 1) {
        EnableMenu(currentMenus[currentMenus.size() - 2].menu.get(), "");
    }
    if (!currentMenus.empty()) {
        DisableMenu(currentMenus.back().menu.get());
        currentMenus.pop_back();
    }
}

bool MenuController::IsOnTop(MenuType type) const {
    return !currentMenus.empty() && currentMenus.back().type == type;
}

void MenuController::ClearMenusList() {
    for (const ShownMenu& shown : currentMenus) {
        if (BaseMenu* menu = shown.menu.get()) {
            menu->Disable();
        }
    }
    currentMenus.clear();
    ++clearCount;
}
