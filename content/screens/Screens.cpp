#include "content/screens/Screens.h"

#include "content/MenuArt.h"
#include "content/screens/ScreenKit.h"
#include "content/screens/ScreenLayouts.h"
#include "game/screens/CrossPromoScreen.h"
#include "game/screens/CustomizationScreen.h"
#include "game/screens/MainMenu.h"
#include "game/screens/MenuController.h"
#include "game/screens/NameScreen.h"
#include "game/screens/NotEnoughDiamondsPopup.h"
#include "game/screens/PersonalizedAdScreen.h"
#include "game/screens/QuitPopup.h"
#include "game/screens/RatePopupScreen.h"
#include "game/screens/SettingsScreen.h"
#include "game/screens/SplashScreen.h"
#include "game/screens/TournamentInfoScreen.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"

namespace {
void AddSplash(engine::Transform* canvas);
}

void AddScreens(MenuController* menus) {
    engine::GameObject* root = menus->gameObject();
    if (!root->GetComponent<engine::Canvas>()) {
        root->AddComponent<engine::Canvas>();
    }
    if (!engine::GameObject::Find("EventSystem")) {
        engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    }
    engine::Transform* canvas = root->transform();
    MainMenu* mainMenu = BuildMainMenu(canvas);
    // Drawing order: full screens first, popups over them.
    BaseMenu* screens[] = {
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
    };
    for (BaseMenu* screen : screens) {
        menus->menusList.push_back(screen);
    }
    AddSplash(canvas);
}

namespace {
void AddSplash(engine::Transform* canvas) {
    static constexpr ui::Node NODES[] = {
        {.path = "Backdrop",
         .kind = ui::Kind::Flat,
         .color = ui::palette::NIGHT,
         .stretch = true,
         .radius = 0},
        {.path = "Glow",
         .kind = ui::Kind::Picture,
         .position = {0, 40},
         .size = {420, 420},
         .color = ui::palette::BLUE,
         .alpha = 0.5f},
        {.path = "Title",
         .kind = ui::Kind::Title,
         .position = {0, 60},
         .size = {330, 60},
         .text = "FLOPPY",
         .color = ui::palette::ORANGE,
         .fontSize = 56},
        {.path = "Title2",
         .kind = ui::Kind::Title,
         .position = {0, 4},
         .size = {330, 60},
         .text = "HOOPS",
         .color = ui::palette::WHITE,
         .fontSize = 56},
        {.path = "Ball",
         .kind = ui::Kind::Flat,
         .position = {0, -90},
         .size = {70, 70},
         .color = ui::palette::ORANGE,
         .radius = 35},
    };
    ui::Built built = ui::BuildScreen("Splash", canvas, NODES);
    screenkit::SetPicture(built, "Glow", MenuArt::Glow());
    built.root->AddComponent<SplashScreen>();
}
} // namespace
