/*
 * Builds two small screens on a canvas and checks their entry animation, the routing of the back
 * button and the lookup of children. A counting menu stands in for real screens and records how
 * often it is enabled or told to go back. The menu controller decides which screen is on top, so
 * the back tests show screens through it, while the animation test calls the menu directly. The
 * world is stepped once after building and before the screens are used.
 */
#include "game/screens/BaseMenu.h"

#include "content/UiBuilder.h"
#include "game/match/GameplayManager.h"
#include "game/screens/MenuController.h"
#include "tests/support/ScreenTesting.h"
#include "tests/support/TestWorld.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"

#include <gtest/gtest.h>

#include <array>

namespace {

// Closing on a back press is optional, so that one screen can dismiss itself while another just
// counts the press and stays open.
class CountingMenu : public BaseMenu {
public:
    int backPresses = 0;
    int enables = 0;
    void Enable(const std::string& arguments) override {
        // The base call must stay, as the entry animation being tested belongs to BaseMenu.
        BaseMenu::Enable(arguments);
        ++enables;
    }
    void HandleBackButton() override {
        ++backPresses;
        // The callback goes through the controller, so the popup leaves the top while the same
        // press is still being handled.
        if (closesItself && menuController) {
            menuController->BackButtonCallback("");
        }
    }
    bool closesItself = false;
};

// Both screens share this layout. A slash in a path names a child of the part before it, so the
// title moves along with its card.
constexpr std::array<ui::Node, 3> NODES{{
    {.path = "Card", .kind = ui::Kind::Panel, .position = {0, 120}, .size = {300, 200}},
    {.path = "Card/Title",
     .kind = ui::Kind::Title,
     .position = {0, 60},
     .size = {260, 50},
     .text = "ROUND 1"},
    {.path = "Play", .kind = ui::Kind::Button, .position = {0, -200}, .size = {200, 64}, .text = "PLAY"},
}};

struct Screens {
    // Plain pointers to components on game objects; nothing here owns or deletes them.
    MenuController* controller = nullptr;
    CountingMenu* below = nullptr;
    CountingMenu* popup = nullptr;
};

// A canvas with two built screens: a full screen and a popup over it. The popup's object comes first when
// `popupFirst`, so it also updates first.
Screens Build(bool popupFirst = false) {
    engine::GameObject* canvas = engine::GameObject::CreateUI("Canvas");
    canvas->AddComponent<engine::Canvas>();
    Screens screens;
    screens.controller = canvas->AddComponent<MenuController>();
    // Both screens differ only in name, type and popup flag. The fields are filled in before the
    // world steps. The card is listed among the elements that move in and the button among those
    // that scale in.
    auto make = [&](const char* name, MenuType type, bool popup) {
        ui::Built built = ui::BuildScreen(name, canvas->transform(), NODES);
        auto* menu = built.root->AddComponent<CountingMenu>();
        menu->type = type;
        menu->isPopup = popup;
        menu->animatedElements = {built.transform("Card")};
        menu->animatedScaledElements = {built.transform("Play")};
        menu->elementsAffectedByNotch = {built.transform("Card")};
        return menu;
    };
    // Exactly one of the two conditions creates the popup, so the flag changes the creation order
    // and nothing else.
    if (popupFirst) {
        screens.popup = make("Popup", MenuType::QuitTournamentScreen, true);
    }
    screens.below = make("Below", MenuType::EndScreen, false);
    if (!popupFirst) {
        screens.popup = make("Popup", MenuType::QuitTournamentScreen, true);
    }
    return screens;
}

} // namespace

TEST(BaseMenu, ElementsStartOutOfViewThenSettleWhereTheSceneHasThemAfterOvershooting) {
    TestWorld world;
    Screens screens = Build();
    world.Step();
    ExpectChildrenExist(screens.below->gameObject(),
                        {"Card", "Card/Title", "Play", "Play/Face", "Play/Text"});
    engine::Transform* card = screens.below->Child("Card");
    engine::Transform* play = screens.below->Child("Play");
    // Must be taken before Init, which moves the card away from its resting place.
    engine::Vector3 final = card->localPosition();

    screens.below->Init();
    // The card sits above the centre, so outwards means upwards and the offset is added to y.
    EXPECT_NEAR(card->localPosition().y, final.y + 500.0f, 0.01f) << "500 units further out from the centre";
    EXPECT_LT(play->localScale().x, 0.01f);

    screens.below->Enable("");
    float highest = -1e9f;
    // The limit of 120 frames makes an animation that does not finish fail the check below instead
    // of looping forever.
    for (int frame = 0; frame < 120 && !screens.below->entryAnimationDone(); ++frame) {
        world.Step();
        highest = std::max(highest, card->localPosition().y);
    }
    EXPECT_TRUE(screens.below->entryAnimationDone()) << "4/3 s at the default speed";
    EXPECT_NEAR(card->localPosition().y, final.y, 0.01f);
    EXPECT_NEAR(play->localScale().x, 1.0f, 1e-4f);
    EXPECT_GT(highest, final.y);
    // Comes last so that it covers the log of all the lookups and steps above.
    ExpectNoMissingChildren(world.log());
}

TEST(BaseMenu, ABackPressIsHandledOnceByTheScreenOnTop) {
    // The risk lies in the update order: if the popup updates first and closes, the screen below
    // is on top when its own turn comes in the same frame. Each order gets a fresh world.
    for (bool popupFirst : {false, true}) {
        SCOPED_TRACE(popupFirst ? "the popup updates first" : "the screen below updates first");
        TestWorld world;
        Screens screens = Build(popupFirst);
        screens.popup->closesItself = true;
        for (CountingMenu* menu : {screens.below, screens.popup}) {
            // The controller's list is filled by hand here, in the same order for both runs, so
            // only the update order varies.
            screens.controller->menusList.emplace_back(menu);
        }
        world.Step();
        screens.controller->ShowMenu(MenuType::EndScreen, "");
        // Shown second, so the popup lies over the end screen.
        screens.controller->ShowMenu(MenuType::QuitTournamentScreen, "");

        world.PressBack();
        // The second step gives a press that was wrongly left over the chance to reach the screen
        // below.
        world.Step(2);
        EXPECT_EQ(screens.popup->backPresses, 1);
        EXPECT_EQ(screens.below->backPresses, 0) << "the press closed the popup and went no further";
        EXPECT_TRUE(screens.controller->IsOnTop(MenuType::EndScreen));

        world.PressBack();
        world.Step(2);
        // The screen below does not close itself, so its count rises by one and it stays open.
        EXPECT_EQ(screens.below->backPresses, 1) << "the next press reaches the screen now on top";
    }
}

TEST(BaseMenu, AMissingChildIsLoggedWithTheScreensName) {
    TestWorld world;
    Screens screens = Build();
    world.Step();
    // A failed lookup returns null and logs the full path asked for, after the name the screen was
    // built with.
    EXPECT_EQ(screens.below->Child("Card/Nothing"), nullptr);
    EXPECT_TRUE(world.log().Contains("Below: no child Card/Nothing"));
}
