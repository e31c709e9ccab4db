/*
 * Assembles the menus and popups of the game scene under one canvas, gathers them as BaseMenu
 * pointers for the caller, and lays the splash on top. The order of the calls decides what covers
 * what. The screen headers are needed although no member is called on most screens: turning a
 * QuitPopup pointer into a BaseMenu pointer, for example, takes the full class.
 */
#include "content/screens/Screens.h"

#include "content/UiArt.h"
#include "content/UiBuilder.h"
#include "content/screens/ScreenLayouts.h"

#include "game/screens/BaseMenu.h"
#include "game/screens/CrossPromoScreen.h"
#include "game/screens/CustomizationScreen.h"
#include "game/screens/DisplayComponents.h"
#include "game/screens/MainMenu.h"
#include "game/screens/NameScreen.h"
#include "game/screens/NotEnoughDiamondsPopup.h"
#include "game/screens/PersonalizedAdScreen.h"
#include "game/screens/QuitPopup.h"
#include "game/screens/RatePopupScreen.h"
#include "game/screens/SettingsScreen.h"
#include "game/screens/TournamentInfoScreen.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RawImage.h"

#include <array>

std::vector<BaseMenu*> BuildScreens(engine::Transform* canvas) {
    // Full screens first, popups after them, so a popup is drawn over the screen it covers.
    MainMenu* mainMenu = BuildMainMenu(canvas);
    // A braced list is evaluated from left to right, so the order of entries is also the order of
    // building, and a popup moved up would lie below the screens after it. The main menu is the
    // exception: it is built ahead of the list because the ad screen takes its pointer, and here
    // it only gets its place in the result.
    std::vector<BaseMenu*> screens = {
        BuildGameplayHUD(canvas),
        BuildEndScreen(canvas),
        BuildDiamondScreen(canvas),
        BuildTournamentScreen(canvas),
        BuildTrophyScreen(canvas),
        mainMenu,
        BuildCustomizationScreen(canvas),
        BuildTournamentInfoScreen(canvas),
        BuildSettingsScreen(canvas),
        BuildNameScreen(canvas),
        BuildNotEnoughDiamondsPopup(canvas),
        BuildRatePopupScreen(canvas),
        BuildCrossPromoScreen(canvas),
        BuildPersonalizedAdScreen(canvas, mainMenu),
        BuildQuitPopup(canvas),
        BuildQuitTournamentPopup(canvas),
        BuildNoAdAvailablePopup(canvas),
    };
    // Built last to lie over everything before it; it is not part of the returned list.
    BuildSplash(canvas);
    return screens;
}

void BuildSplash(engine::Transform* canvas) {
    constexpr std::array<ui::Node, 3> NODES{{
        {.path = "Picture", .kind = ui::Kind::Picture, .stretch = true},
        // The title above the picture's backboard and the line below its ball, on the dark sky.
        {.path = "Title",
         .kind = ui::Kind::Title,
         .position = {0, 232},
         .size = {340, 70},
         .text = "FLOPPY HOOPS",
         .color = ui::palette::GOLD,
         .fontSize = 44},
        {.path = "Line",
         .kind = ui::Kind::Label,
         .position = {0, -160},
         .size = {320, 30},
         .text = "Tap left or right to jump",
         .color = ui::palette::WHITE,
         .fontSize = 18},
    }};
    ui::Built built = ui::BuildScreen("Splash", canvas, NODES);
    // The picture fills the canvas, so as a raycast target it keeps taps from the menus below
    // while the splash is up.
    if (auto* picture = built.Get<engine::RawImage>("Picture")) {
        picture->texture = UiArt::Splash();
        picture->raycastTarget = true;
    }
    built.root->AddComponent<SplashScreen>();
}
