/*
 * Switches a window to fullscreen and back with synthetic F11 events and checks that the drawable
 * size and the engine's screen size follow each time.
 */
#include "engine/render/Window.h"

#include "engine/core/Log.h"
#include "engine/core/Screen.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

// SDL queues a copy of each event, and the BeginFrame calls take them up. Ten frames with pauses
// of 5 ms give the window system about 50 ms to apply the new size.
void PressF11(engine::Window& window) {
    for (bool down : {true, false}) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.scancode = SDL_SCANCODE_F11;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        SDL_PushEvent(&e);
    }
    for (int frame = 0; frame < 10; ++frame) {
        window.BeginFrame();
        SDL_Delay(5);
    }
}

} // namespace

// The virtual display of the render tests has no window manager, as a bare X server or a kiosk has not.
TEST(WindowFullscreen, F11CoversTheDisplayAndTheDrawingFollowsTheWindowThereAndBack) {
    engine::LogCapture quiet;
    std::string why;
    std::unique_ptr<engine::Window> window = engine::Window::Create({}, why);
    ASSERT_TRUE(window) << why;
    SDL_Rect display{};
    ASSERT_EQ(SDL_GetDisplayBounds(0, &display), 0) << SDL_GetError();
    // On a display no wider than the window, the width checks could not tell fullscreen from
    // windowed.
    ASSERT_GT(display.w, 540);
    window->BeginFrame();

    PressF11(*window);
    EXPECT_TRUE(window->fullscreen());
    EXPECT_EQ(window->drawableWidth(), display.w);
    EXPECT_EQ(window->drawableHeight(), display.h);
    EXPECT_EQ(engine::Screen::height(), display.h) << "the portrait frame fills the display's height";

    PressF11(*window);
    EXPECT_FALSE(window->fullscreen());
    EXPECT_EQ(window->drawableWidth(), 540);
    EXPECT_EQ(window->drawableHeight(), 960);
    EXPECT_EQ(engine::Screen::width(), 540);
    EXPECT_EQ(engine::Screen::height(), 960);
}
