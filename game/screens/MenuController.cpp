#include "game/screens/MenuController.h"

MenuController* MenuController::instance = nullptr;

void MenuController::Start() {
    instance = this;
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

void MenuController::ShowMenu(MenuType type, const std::string& arguments) {
    shownHistory.push_back({type, arguments});
    if (!IsPopup(type) && !currentMenus.empty()) {
        currentMenus.pop_back();
    }
    currentMenus.push_back({type, arguments});
}

void MenuController::BackButtonCallback(const std::string&) {
    if (!currentMenus.empty()) {
        currentMenus.pop_back();
    }
}

bool MenuController::IsOnTop(MenuType type) const {
    return !currentMenus.empty() && currentMenus.back().type == type;
}

void MenuController::ClearMenusList() {
    currentMenus.clear();
    ++clearCount;
}
