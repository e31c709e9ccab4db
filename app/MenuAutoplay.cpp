/*
 * Decides which button the autoplay presses on each menu screen. Every table entry looks at the
 * state of its screen and answers with the path of a button below that screen, or with an empty
 * string to press nothing this time. Counters and steps kept in ScreenAutoplay make the answers
 * vary from visit to visit. The popup tour spans two entries: the main menu works through its
 * steps and opens the customisation screen, which takes the last one.
 */
#include "app/ScreenAutoplay.h"

#include "game/progression/GameStateManager.h"
#include "game/screens/CustomizationScreen.h"
#include "game/screens/MainMenu.h"
#include "game/screens/MenuController.h"
#include "game/screens/TournamentInfoScreen.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <string>
#include <string_view>

namespace {

// A path that leads to no child counts as not shown, and so does a child under an inactive parent.
bool Shown(const BaseMenu& screen, std::string_view path) {
    engine::Transform* child = screen.transform()->Find(path);
    return child && child->gameObject()->activeInHierarchy();
}

// The first shown slot button on the customisation screen's page, counted round from `pick`.
std::string SlotButton(const CustomizationScreen& screen, int pick) {
    // Pages count from 1; screen 3 uses page 1 whatever the rarity is.
    int page = screen.screenInFront == 3 ? 1 : screen.rarityInFront;
    for (int i = 0; i < 6; ++i) {
        // Slots are numbered on from page to page, six to each. On page 2 with pick 8 the order is
        // 9, 10, 11, 12, 7, 8.
        int slot = (page - 1) * 6 + (pick + i) % 6 + 1;
        std::string path = "Panel/PanelObjectsGroup/Scroll View/Viewport/Content/Group" +
                           std::to_string(page) + "/ItemGroup" + std::to_string(slot) + "/Button";
        if (Shown(screen, path)) {
            return path;
        }
    }
    return "";
}

} // namespace

void ScreenAutoplay::AddMenuScreens() {
    table[MenuType::PersonalizedAdScreen] = [](const BaseMenu&, ScreenAutoplay& autoplay) -> std::string {
        // The answer alternates, so a long run goes through both consent and refusal.
        return autoplay.consentAnswers++ % 2 == 0 ? "Panel/Agree" : "Panel/DisAgree";
    };
    table[MenuType::MainMenuScreen] = [](const BaseMenu& screen, ScreenAutoplay& autoplay) -> std::string {
        // The cast is unchecked: an entry relies on being called with the screen class that
        // belongs to its key.
        const auto& menu = static_cast<const MainMenu&>(screen);
        // This and the shown groups below return before any counter moves, so waiting or closing a
        // group uses up no tour step and no visit.
        if (menu.crossPromoDiamondsSequenceRunning) {
            return "";
        }
        if (Shown(screen, "TourWelcomeGroup")) {
            return "TourWelcomeGroup/Panel/Button";
        }
        if (Shown(screen, "TourWelcomeTutorialGroup")) {
            return "Trophies";
        }
        if (Shown(screen, "TutorialGroup")) {
            return "Customization";
        }
        if (Shown(screen, "CrossPromo")) {
            return "CrossPromo";
        }
        if (autoplay.popupTour) {
            MenuController* menus = MenuController::instance;
            // The step is counted as it is read, so each one is taken once, even those that press
            // nothing. Step 5 leaves the counter at 6, the value the customisation entry waits
            // for.
            switch (autoplay.popupTourStep++) {
            case 0:
                return "TopBar/Settings";
            case 1:
                return "TopBar/Name";
            case 2:
                // The rating and quit popups come from the start sequence and the back key, the promotion
                // from its weekday; the tour brings them up at once.
                menus->ShowMenu(MenuType::RatePopupScreen, "");
                return "";
            case 3:
                menus->ShowMenu(MenuType::QuitScreen, "");
                return "";
            case 4:
                menus->ShowMenu(MenuType::CrossPromoScreen, "");
                return "";
            case 5:
                return "Customization";
            default:
                break;
            }
        }
        // Now and then a look at the tour map or the customisation screen before the next tournament.
        switch (autoplay.mainMenuVisits++ % 6) {
        case 2:
            return "Trophies";
        case 4:
            return "Customization";
        default:
            return "Play";
        }
    };
    table[MenuType::TournamentInfoScreen] = [](const BaseMenu& screen, ScreenAutoplay&) -> std::string {
        const auto& map = static_cast<const TournamentInfoScreen&>(screen);
        if (Shown(screen, "ReachTheTop")) {
            return "ReachTheTop/Panel/GotIt";
        }
        if (Shown(screen, "NewUnlocked")) {
            return "NewUnlocked/PanelHolder/LetMeSee";
        }
        // The reward button sits under the last bar group, whose object name becomes part of the
        // path; an empty list or a missing group falls through to the checks below.
        if (Shown(screen, "TutorialGroup") && map.tutorialSequenceNumber == 1 && !map.barGroups.empty() &&
            map.barGroups.back()) {
            return "CitiesView/PanelHolder/" + map.barGroups.back()->gameObject()->name() + "/RewardButton";
        }
        if (map.screenType == 2 && Shown(screen, "Panel/Continue")) {
            return "Panel/Continue";
        }
        return Shown(screen, "BackButtonTop") ? "BackButtonTop" : "";
    };
    table[MenuType::CustomizationScreen] = [](const BaseMenu& screen,
                                              ScreenAutoplay& autoplay) -> std::string {
        const auto& shop = static_cast<const CustomizationScreen&>(screen);
        if (Shown(screen, "TutorialGroup")) {
            // Closing the tutorial counts as a visit and starts the steps over.
            autoplay.customizationStep = 0;
            ++autoplay.customizationVisits;
            return "TutorialGroup/Panel/OK";
        }
        if (shop.UnlockRunning()) {
            return "";
        }
        GameStateManager* state = GameStateManager::instance;
        // Step 0 buys, 1 changes the tab, 2 picks a slot and 3 leaves, setting the step back to 0
        // for the next visit.
        switch (autoplay.customizationStep) {
        case 0: {
            int price = shop.GetNextUnlockItemPrice();
            // The tour presses the button once with too few diamonds. Moving the tour step on
            // first keeps it from being pressed that way again.
            if (autoplay.popupTour && autoplay.popupTourStep == 6 && Shown(screen, "UnlockRandom") && state &&
                state->GetCurrentDiamonds() < price) {
                ++autoplay.popupTourStep;
                return "UnlockRandom";
            }
            // The step stays at 0, so the next call buys again until the diamonds no longer reach
            // the price. A negative price is never bought.
            if (Shown(screen, "UnlockRandom") && state && price >= 0 &&
                state->GetCurrentDiamonds() >= price) {
                return "UnlockRandom";
            }
            // Every other visit the player tries another tab and picks something there.
            autoplay.customizationStep = autoplay.customizationVisits % 2 == 0 ? 1 : 3;
            return "";
        }
        case 1: {
            autoplay.customizationStep = 2;
            static const char* const TABS[] = {"Tabs/Hoops", "Tabs/Pets", "Tabs/Characters"};
            // Visits 0, 2 and 4 open Hoops, Pets and Characters, and visit 6 begins again with
            // Hoops.
            return TABS[(autoplay.customizationVisits / 2) % 3];
        }
        case 2:
            // The step moves on before the search, so a page without a shown slot presses nothing
            // and the screen is still left afterwards.
            autoplay.customizationStep = 3;
            return SlotButton(shop, autoplay.customizationVisits);
        default:
            autoplay.customizationStep = 0;
            ++autoplay.customizationVisits;
            return "TopBar/Back";
        }
    };
    // From here on each entry has one fixed button, whatever the state of its screen.
    table[MenuType::SettingsScreen] = [](const BaseMenu&, ScreenAutoplay&) -> std::string {
        return "Panel/Close";
    };
    table[MenuType::NameScreen] = [](const BaseMenu&, ScreenAutoplay&) -> std::string { return "Panel/OK"; };
    table[MenuType::QuitScreen] = [](const BaseMenu&, ScreenAutoplay&) -> std::string {
        return "Panel/Cancel";
    };
    table[MenuType::NotEnoughDiamondsPopup] = [](const BaseMenu&, ScreenAutoplay&) -> std::string {
        return "Panel/OK";
    };
    table[MenuType::RatePopupScreen] = [](const BaseMenu&, ScreenAutoplay&) -> std::string {
        return "Panel/Close";
    };
    table[MenuType::CrossPromoScreen] = [](const BaseMenu&, ScreenAutoplay&) -> std::string {
        return "Panel/Back";
    };
}
