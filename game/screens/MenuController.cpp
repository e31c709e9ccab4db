/*
 * Runs the screens as a stack, `currentMenus`, whose last entry is the one on top. Start prepares
 * and hides the entries of `menusList`, then opens the main menu. ShowMenu finds a screen by type,
 * retires the top entry unless the newcomer is a popup, then enables and pushes the screen.
 * BackButtonCallback goes the other way: it refreshes the entry below, then hides and pops the
 * top.
 */
#include "game/screens/MenuController.h"

#include "game/screens/BaseMenu.h"
#include "game/services/AudioManager.h"
#include "game/util/Trace.h"

#include "engine/ui/Canvas.h"

#include "engine/core/GameObject.h"

MenuController* MenuController::instance = nullptr;

// The instance is set before the loop, so a screen can already reach the controller from its Init.
// Null entries of `menusList` are skipped.
void MenuController::Start() {
    instance = this;
    BaseMenu::ForgetBackPress();
    // Screens measure where their buttons sit while they set up, so the canvas is laid out first.
    if (auto* canvas = GetComponent<engine::Canvas>()) {
        canvas->UpdateFrame();
    }
    for (const engine::Ref<BaseMenu>& ref : menusList) {
        if (BaseMenu* menu = ref.get()) {
            menu->Init();
            menu->Disable();
        }
    }
    ShowMenu(MenuType::MainMenuScreen, "");
}

void MenuController::OnDestroy() {
    // The comparison keeps a controller that goes away late from clearing the instance of one
    // started after it.
    if (instance == this) {
        instance = nullptr;
    }
}

// A type that is not listed counts as a full screen, so a new popup type has to be added here.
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

const char* MenuController::MenuTypeName(MenuType type) {
    switch (type) {
    case MenuType::MainMenuScreen:
        return "MainMenuScreen";
    case MenuType::EndScreen:
        return "EndScreen";
    case MenuType::PauseScreen:
        return "PauseScreen";
    case MenuType::SettingsScreen:
        return "SettingsScreen";
    case MenuType::CustomizationScreen:
        return "CustomizationScreen";
    case MenuType::ShopScreen:
        return "ShopScreen";
    case MenuType::GameplayHUD:
        return "GameplayHUD";
    case MenuType::Leaderboard:
        return "Leaderboard";
    case MenuType::LoadingScreen:
        return "LoadingScreen";
    case MenuType::DiamondScreen:
        return "DiamondScreen";
    case MenuType::TournamentScreen:
        return "TournamentScreen";
    case MenuType::TrophyScreen:
        return "TrophyScreen";
    case MenuType::NameScreen:
        return "NameScreen";
    case MenuType::NotEnoughDiamondsPopup:
        return "NotEnoughDiamondsPopup";
    case MenuType::NoAdsAvailablePopup:
        return "NoAdsAvailablePopup";
    case MenuType::RatePopupScreen:
        return "RatePopupScreen";
    case MenuType::PersonalizedAdScreen:
        return "PersonalizedAdScreen";
    case MenuType::QuitScreen:
        return "QuitScreen";
    case MenuType::QuitTournamentScreen:
        return "QuitTournamentScreen";
    case MenuType::TournamentInfoScreen:
        return "TournamentInfoScreen";
    case MenuType::CrossPromoScreen:
        return "CrossPromoScreen";
    }
    return "Unknown";
}

// The first match in `menusList` wins if two screens share a type.
BaseMenu* MenuController::FindMenu(MenuType type) const {
    for (const engine::Ref<BaseMenu>& ref : menusList) {
        if (BaseMenu* menu = ref.get(); menu && menu->Type() == type) {
            return menu;
        }
    }
    return nullptr;
}

BaseMenu* MenuController::TopMenu() const {
    return currentMenus.empty() ? nullptr : currentMenus.back().get();
}

void MenuController::ShowMenu(MenuType type, const std::string& arguments) {
    Trace::Line(std::string("screen ") + MenuTypeName(type) + " args=\"" + arguments + "\"");
    BaseMenu* menu = FindMenu(type);
    // A type without a screen has been traced by now but leaves the stack as it was.
    if (!menu) {
        return;
    }
    // Only the top entry gives way to a full screen. With a screen and a popup over it on the
    // stack, a new full screen removes the popup and leaves the screen below in place; a caller
    // that wants a fresh stack calls ClearMenusList first.
    if (!menu->IsPopup()) {
        DisablePreviousMenu();
    }
    EnableMenu(*menu, arguments);
    currentMenus.emplace_back(menu);
}

void MenuController::DisablePreviousMenu() {
    if (currentMenus.empty()) {
        return;
    }
    // An entry whose screen is gone has nothing to hide but is still popped.
    if (BaseMenu* last = currentMenus.back().get()) {
        DisableMenu(*last);
    }
    currentMenus.pop_back();
}

void MenuController::EnableMenu(BaseMenu& inputMenu, const std::string& arguments) {
    // Only a hidden screen is enabled, with its arguments and the sound. One that is already
    // active, such as the screen under a closing popup, just gets its values refreshed, and
    // `arguments` is ignored.
    if (!inputMenu.gameObject()->activeSelf()) {
        inputMenu.Enable(arguments);
        if (AudioManager::instance) {
            AudioManager::instance->PlaySoundEffect("MenuSlide");
        }
    }
    inputMenu.UpdateValues();
}

void MenuController::DisableMenu(BaseMenu& inputMenu) {
    if (inputMenu.gameObject()->activeSelf()) {
        inputMenu.Disable();
    }
}

void MenuController::EnablePreviousMenu() {
    // The size check also guards the index, since size() - 2 would wrap around with fewer than two
    // entries.
    if (currentMenus.size() > 1) {
        if (BaseMenu* below = currentMenus[currentMenus.size() - 2].get()) {
            EnableMenu(*below, "");
        }
    }
}

void MenuController::BackButtonCallback(const std::string&) {
    // The entry below is refreshed while the closing one is still on the stack, because
    // EnablePreviousMenu finds it as the second from the top. With a single entry nothing is
    // refreshed and the stack ends up empty.
    EnablePreviousMenu();
    if (currentMenus.empty()) {
        return;
    }
    if (BaseMenu* top = currentMenus.back().get()) {
        DisableMenu(*top);
    }
    currentMenus.pop_back();
}

bool MenuController::IsOnTop(MenuType type) const {
    BaseMenu* top = TopMenu();
    return top && top->Type() == type;
}

void MenuController::ClearMenusList() {
    // A copy: a screen's Disable may show or close nothing, but the list is emptied after all of them.
    std::vector<engine::Ref<BaseMenu>> shown = currentMenus;
    for (const engine::Ref<BaseMenu>& ref : shown) {
        if (BaseMenu* menu = ref.get()) {
            menu->Disable();
        }
    }
    currentMenus.clear();
}
