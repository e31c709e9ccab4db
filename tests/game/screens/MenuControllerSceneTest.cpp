/*
 * Tests the menu controller's stack of shown screens with spy menus instead of real ones. Build
 * creates a canvas, a controller and four registered screens, then steps one frame so that the
 * controller starts with the main menu on top. The tests call ShowMenu, BackButtonCallback and
 * ClearMenusList and compare the stack and the objects' active flags. The spies count calls, which
 * tells a screen that is entered again from one that is merely refreshed.
 */
#include "game/screens/MenuController.h"

#include "content/UiBuilder.h"
#include "game/screens/BaseMenu.h"
#include "tests/support/TestWorld.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

// A screen that counts what the controller does to it.
class SpyMenu : public BaseMenu {
public:
    int enables = 0;
    int refreshes = 0;
    std::string lastArguments;
    void Enable(const std::string& arguments) override {
        // The base call keeps the real entry behaviour, so the spy adds counting without changing
        // what the controller sees.
        BaseMenu::Enable(arguments);
        ++enables;
        lastArguments = arguments;
    }
    void UpdateValues() override { ++refreshes; }
};

struct Stack {
    MenuController* controller = nullptr;
    std::vector<SpyMenu*> menus;
    // Returns null for a type that Build did not create, so callers must ask only for one of its
    // four.
    SpyMenu* Of(MenuType type) const {
        for (SpyMenu* menu : menus) {
            if (menu->Type() == type) {
                return menu;
            }
        }
        return nullptr;
    }
    // Lists the types from the bottom of the stack to the top, so comparing the result also checks
    // the order.
    std::vector<MenuType> Shown() const {
        std::vector<MenuType> types;
        for (const auto& ref : controller->currentMenus) {
            types.push_back(ref->Type());
        }
        return types;
    }
};

constexpr std::array<ui::Node, 1> NODES{{{.path = "Card", .kind = ui::Kind::Panel}}};

// The main menu, two full screens and a popup, started as the scene would.
Stack Build(TestWorld& world) {
    engine::GameObject* canvas = engine::GameObject::CreateUI("Canvas");
    canvas->AddComponent<engine::Canvas>();
    Stack stack;
    stack.controller = canvas->AddComponent<MenuController>();
    const std::pair<MenuType, bool> kinds[] = {{MenuType::MainMenuScreen, false},
                                               {MenuType::EndScreen, false},
                                               {MenuType::TournamentScreen, false},
                                               {MenuType::NoAdsAvailablePopup, true}};
    for (auto [type, popup] : kinds) {
        ui::Built built = ui::BuildScreen(MenuController::MenuTypeName(type), canvas->transform(), NODES);
        auto* menu = built.root->AddComponent<SpyMenu>();
        menu->type = type;
        menu->isPopup = popup;
        // The base menu gets a real element to scale on entry, the Card panel that each screen is
        // built with.
        menu->animatedScaledElements = {built.transform("Card")};
        stack.controller->menusList.emplace_back(menu);
        stack.menus.push_back(menu);
    }
    // Type, popup flag and registration must be complete before this frame, because the controller
    // starts in it and sorts out which screens to hide.
    world.Step();
    return stack;
}

} // namespace

TEST(MenuController, StartsWithEveryScreenHiddenButTheMainMenu) {
    TestWorld world;
    Stack stack = Build(world);
    EXPECT_EQ(stack.Shown(), std::vector<MenuType>{MenuType::MainMenuScreen});
    for (SpyMenu* menu : stack.menus) {
        EXPECT_EQ(menu->gameObject()->activeSelf(), menu->Type() == MenuType::MainMenuScreen) << menu->name();
    }
    EXPECT_EQ(MenuController::instance, stack.controller);
}

TEST(MenuController, FullScreensReplaceTheTopAndPopupsStackOverIt) {
    struct Step {
        const char* what;
        MenuType type;
        bool back;
        std::vector<MenuType> shown;
    };
    // The steps share one controller, and each begins with the stack the previous one left, so
    // their order matters. On a back step the type is not used. ShopScreen was never registered
    // and so stands for a type without a screen.
    const Step steps[] = {
        {"a full screen replaces the main menu", MenuType::EndScreen, false, {MenuType::EndScreen}},
        {"a popup stacks over it",
         MenuType::NoAdsAvailablePopup,
         false,
         {MenuType::EndScreen, MenuType::NoAdsAvailablePopup}},
        {"back closes the popup", MenuType::EndScreen, true, {MenuType::EndScreen}},
        {"a type without a screen changes nothing", MenuType::ShopScreen, false, {MenuType::EndScreen}},
        {"another full screen replaces the top",
         MenuType::TournamentScreen,
         false,
         {MenuType::TournamentScreen}},
        {"back with one entry empties the stack", MenuType::TournamentScreen, true, {}},
    };
    TestWorld world;
    Stack stack = Build(world);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.back) {
            stack.controller->BackButtonCallback("");
        } else {
            stack.controller->ShowMenu(step.type, "");
        }
        // The stack is compared before the next frame, so the change has to happen within the call
        // itself.
        EXPECT_EQ(stack.Shown(), step.shown);
        world.Step();
    }
    for (SpyMenu* menu : stack.menus) {
        EXPECT_FALSE(menu->gameObject()->activeSelf()) << menu->name() << " is hidden with the stack empty";
    }
}

TEST(MenuController, ClosingAPopupRefreshesTheScreenBelowWithoutShowingItAgain) {
    TestWorld world;
    Stack stack = Build(world);
    stack.controller->ShowMenu(MenuType::EndScreen, "0,5,false");
    SpyMenu* below = stack.Of(MenuType::EndScreen);
    EXPECT_EQ(below->lastArguments, "0,5,false");
    stack.controller->ShowMenu(MenuType::NoAdsAvailablePopup, "");
    EXPECT_TRUE(below->gameObject()->activeSelf()) << "a popup leaves the screen below visible";
    // The counts are taken with the popup already open, so any difference below comes from closing
    // it.
    int enables = below->enables;
    int refreshes = below->refreshes;
    stack.controller->BackButtonCallback("");
    EXPECT_EQ(below->enables, enables) << "no entry animation again";
    EXPECT_EQ(below->refreshes, refreshes + 1);

    // EndScreen is already on top, yet showing it again must run its entry once more, unlike the
    // return from the popup.
    stack.controller->ShowMenu(MenuType::EndScreen, "");
    EXPECT_EQ(below->enables, enables + 1) << "the full screen on top, shown again, comes in again";
}

TEST(MenuController, ClearingTheStackThenShowingLeavesExactlyThatScreen) {
    TestWorld world;
    Stack stack = Build(world);
    stack.controller->ShowMenu(MenuType::EndScreen, "");
    stack.controller->ShowMenu(MenuType::NoAdsAvailablePopup, "");
    stack.controller->ClearMenusList();
    EXPECT_TRUE(stack.Shown().empty());
    // Emptying the list is not enough; the objects must be switched off too, or the popup would
    // stay visible over the next screen.
    EXPECT_FALSE(stack.Of(MenuType::NoAdsAvailablePopup)->gameObject()->activeSelf());
    stack.controller->ShowMenu(MenuType::TournamentScreen, "");
    EXPECT_EQ(stack.Shown(), std::vector<MenuType>{MenuType::TournamentScreen});
}
