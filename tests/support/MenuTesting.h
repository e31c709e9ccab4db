#pragma once

#include "game/screens/BaseMenu.h"
#include "game/screens/MenuController.h"
#include "game/screens/ScreenTaps.h"
#include "tests/support/TestWorld.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

/// The "Main" scene with every screen, built headless in its own data folder, and taps on its buttons
/// through the input system.
class MenuScene {
public:
    explicit MenuScene(std::uint64_t seed = 1) : world(seed) {}

    /// Builds the scene and steps until the menu controller has shown its first screen.
    void Load() {
        world.LoadGameScene("Main");
        world.Step(3);
    }

    MenuController* menus() const { return MenuController::instance; }
    template <class Screen> Screen* Find(MenuType type) const {
        return menus() ? dynamic_cast<Screen*>(menus()->FindMenu(type)) : nullptr;
    }
    bool OnTop(MenuType type) const { return menus() && menus()->IsOnTop(type); }
    bool Shown(const BaseMenu* screen, std::string_view path) const {
        engine::Transform* child = screen->transform()->Find(path);
        return child && child->gameObject()->activeInHierarchy();
    }

    /// Taps the centre of the screen's element at `path` (press one frame, release the next) and steps
    /// past it. Fails the test when the element is not on screen.
    void Tap(const BaseMenu* screen, std::string_view path) {
        // A finger waits for the screen to settle before it taps.
        world.StepUntil([screen] { return screen->entryAnimationDone(); }, 180);
        engine::Vector2 pixel;
        engine::Transform* element = screen->transform()->Find(path);
        ASSERT_TRUE(ScreenTaps::PixelOf(element, pixel))
            << screen->name() << "/" << path << " is not on screen";
        world.Click(pixel);
        world.Step(3);
    }

    void Back() {
        world.PressBack();
        world.Step(3);
    }

    TestWorld world;
};
