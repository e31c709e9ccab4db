#pragma once

// The game's window: a portrait frame letterboxed into a resizable, HiDPI-aware SDL window with an OpenGL
// 3.3 core context, turning SDL events into the engine's queued input.
//
//   std::string why;
//   std::unique_ptr<engine::Window> window = engine::Window::Create({}, why);
//   if (!window) { /* why says what failed, e.g. no display */ }
//   engine::App::AddSubsystem(window.get());     // its BeginFrame reads the events
//
// Positions given to Input are pixels of the game frame with the origin at its bottom left; Screen gets
// the frame's size and the display's density. Touch comes from finger events only (touches make no mouse
// events), keys by scancode. F11 and Alt+Enter switch full screen. While minimised, BeginFrame waits for
// events instead of spinning. Closing the window asks the app to quit.

#include "engine/core/Rect.h"
#include "engine/core/Subsystem.h"
#include "engine/core/Vector2.h"

#include <memory>
#include <string>

namespace engine {

struct WindowSettings {
    int width = 540;
    int height = 960;
    bool fullscreen = false;
    /// Made but never shown (tests, tools).
    bool hidden = false;
    bool vsync = true;
    /// Multisampling for smooth edges, done by the renderer; it falls back to none when the driver refuses.
    /// -1: 4 on graphics hardware, none on a software rasteriser (llvmpipe), where it would cost more than
    /// the whole frame.
    int samples = -1;
    std::string title = "Floppy Hoops";
    /// Width over height of the game frame letterboxed into the window.
    float frameAspect = 9.0f / 16.0f;
};

class Window : public Subsystem {
public:
    /// Null with `error` set when there is no display or no suitable GL context.
    static std::unique_ptr<Window> Create(const WindowSettings& settings, std::string& error);
    ~Window() override;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    void BeginFrame() override;
    /// Shows what was drawn.
    void Present();

    /// The drawable's size in pixels (larger than the window's on HiDPI displays).
    int drawableWidth() const { return pixelWidth; }
    int drawableHeight() const { return pixelHeight; }
    /// The game frame in drawable pixels, origin at the bottom left.
    Rect frame() const { return frameRect; }
    bool minimized() const { return isMinimized; }
    bool fullscreen() const;
    void SetFullscreen(bool fullscreen);
    void SetTitle(const std::string& title);
    /// The GL context's renderer string.
    const std::string& glRenderer() const { return rendererName; }
    /// Samples a pixel the renderer should draw with (0: none).
    int samples() const { return sampleCount; }
    /// Whether showing a frame waits for the display (the swap interval could be set).
    bool vsyncHeld() const { return swapIntervalSet; }
    /// The display's refresh rate in frames per second (60 when it does not say).
    int refreshRate() const { return displayRate; }

    /// A position in window coordinates (from the top left) as game frame pixels (from the bottom left).
    Vector2 WindowToFrame(float x, float y) const;

private:
    Window() = default;
    void UpdateFrame();
    void HandleEvent(const void* event);

    void* sdlWindow = nullptr;
    void* glContext = nullptr;
    WindowSettings windowSettings;
    int windowWidth = 0;
    int windowHeight = 0;
    int pixelWidth = 0;
    int pixelHeight = 0;
    Rect frameRect;
    bool isMinimized = false;
    /// Full screen without a window manager: the window itself covers the display.
    bool coversDisplay = false;
    /// Where the window was before it covered the display: x, y, width, height.
    int windowedRect[4] = {0, 0, 0, 0};
    int sampleCount = 0;
    bool swapIntervalSet = false;
    int displayRate = 60;
    std::string rendererName;
};

} // namespace engine
