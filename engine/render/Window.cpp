/*
 * Opens an SDL window with an OpenGL context, fits the game frame into it and turns SDL events
 * into input calls. Create does the setup in a fixed order and finishes with UpdateFrame, which
 * works out the frame rectangle that WindowToFrame later uses to place pointer positions.
 * BeginFrame drains the event queue through HandleEvent, which may resize the frame, switch full
 * screen, change focus or queue input. Sizes exist in two units, window coordinates and drawable
 * pixels, and they differ on HiDPI displays.
 */
#include "engine/render/Window.h"

#include "engine/core/App.h"
#include "engine/core/AppFocus.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/platform/Gamepads.h"
#include "engine/platform/SdlLibrary.h"
#include "engine/render/internal/DesktopWindow.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

SDL_Window* AsWindow(void* w) {
    return static_cast<SDL_Window*>(w);
}

// Gives -1 for other buttons, which HandleEvent drops.
int MouseButtonIndex(Uint8 sdlButton) {
    switch (sdlButton) {
    case SDL_BUTTON_LEFT:
        return 0;
    case SDL_BUTTON_RIGHT:
        return 1;
    case SDL_BUTTON_MIDDLE:
        return 2;
    default:
        return -1;
    }
}

// Keeps the low 31 bits, so the 64-bit id always becomes a non-negative int; an id of -1 gives
// 0x7fffffff.
int FingerIndex(SDL_FingerID id) {
    return static_cast<int>(static_cast<std::uint64_t>(id) & 0x7fffffff);
}

} // namespace

std::unique_ptr<Window> Window::Create(const WindowSettings& settings, std::string& error) {
    if (!SdlLibrary().Available()) {
        error = "no window library to open a window with (" + SdlLibrary().error() + ")";
        return nullptr;
    }
    // One tap must be one jump: touches make no synthetic mouse events, and the mouse makes no touches.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Asks SDL not to have the X11 compositor bypassed for this window; it is read when the window
    // is made, so it has to be set before that.
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("no display to open a window on (") + SDL_GetError() + ")";
        return nullptr;
    }
    // From here on, an early return destroys this object, and its destructor releases whatever was
    // already made and quits the SDL subsystems.
    std::unique_ptr<Window> window(new Window());
    window->windowSettings = settings;

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= settings.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    if (settings.fullscreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    // One window and one context, made without multisampling: whether smooth edges are worth it depends on
    // the renderer, which is known only once a context exists, so the renderer multisamples into a buffer
    // of its own instead of the window's.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
    // SDL reads the GL attributes when it makes the window and the context, so they have to be set
    // before both. Sizes below 1 are raised to 1.
    SDL_Window* made =
        SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         std::max(1, settings.width), std::max(1, settings.height), flags);
    if (!made) {
        error = std::string("cannot open a window (") + SDL_GetError() + ")";
        return nullptr;
    }
    window->sdlWindow = made;
    SDL_GLContext context = SDL_GL_CreateContext(made);
    if (!context) {
        error = std::string("cannot make an OpenGL 3.3 context (") + SDL_GetError() + ")";
        return nullptr;
    }
    window->glContext = context;
    if (SDL_GL_MakeCurrent(made, context) != 0) {
        error = std::string("cannot use the OpenGL context (") + SDL_GetError() + ")";
        return nullptr;
    }
    if (settings.vsync) {
        // Tries adaptive sync (-1) first, which shows a late frame at once instead of waiting for
        // the next refresh, then ordinary sync (1) where the driver refuses. With vsync off,
        // swapIntervalSet stays false.
        window->swapIntervalSet = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
    } else {
        SDL_GL_SetSwapInterval(0);
    }
    SDL_DisplayMode mode;
    int display = SDL_GetWindowDisplayIndex(made);
    // A rate of 0 means the display doesn't say, and the default of 60 stays.
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) {
        window->displayRate = mode.refresh_rate;
    }
    // glGetString needs the context made current above, and may return null.
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    window->rendererName = renderer ? renderer : "unknown";
    // On a software rasteriser (llvmpipe) multisampling would cost more than the whole frame.
    bool software = window->rendererName.find("llvmpipe") != std::string::npos ||
                    window->rendererName.find("softpipe") != std::string::npos ||
                    window->rendererName.find("swrast") != std::string::npos;
    // An explicit setting of 0 or more wins, even on a software rasteriser; only a negative one
    // picks 0 or 4 by renderer.
    window->sampleCount = settings.samples >= 0 ? settings.samples : software ? 0 : 4;
    Log::Message(
        "window: OpenGL " + std::string(version ? version : "?") + " on " + window->rendererName +
        (window->sampleCount > 0 ? ", " + std::to_string(window->sampleCount) + "x multisampling" : "") +
        (window->swapIntervalSet ? "" : ", no swap interval"));
    window->UpdateFrame();
    Gamepads::Start();
    return window;
}

// Also runs when Create fails half way, hence the null checks. The context goes before its window,
// and the subsystems are quit last.
Window::~Window() {
    Gamepads::Stop();
    if (glContext) {
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(glContext));
    }
    if (sdlWindow) {
        SDL_DestroyWindow(AsWindow(sdlWindow));
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// Fits the largest frame of the wanted aspect into the drawable and centres it. A 1920x1080
// drawable at 9:16 is too wide, so the frame is 608x1080 at x 656; a 540x1200 one is too tall, so
// it is 540x960 at y 120. Call it after any change of size or display, or Screen and pointer
// positions go stale.
void Window::UpdateFrame() {
    SDL_GetWindowSize(AsWindow(sdlWindow), &windowWidth, &windowHeight);
    SDL_GL_GetDrawableSize(AsWindow(sdlWindow), &pixelWidth, &pixelHeight);
    // Keeps the divisions below away from zero when the drawable reports no size.
    pixelWidth = std::max(1, pixelWidth);
    pixelHeight = std::max(1, pixelHeight);
    float aspect = windowSettings.frameAspect > 0.0f ? windowSettings.frameAspect : 9.0f / 16.0f;
    float width = static_cast<float>(pixelWidth), height = static_cast<float>(pixelHeight);
    if (width / height > aspect) {
        width = std::round(height * aspect);
    } else {
        height = std::round(width / aspect);
    }
    // Rounding down keeps the frame on whole pixels when the margin is odd.
    frameRect = Rect(std::floor((pixelWidth - width) * 0.5f), std::floor((pixelHeight - height) * 0.5f),
                     width, height);
    float dpi = 0.0f;
    int display = SDL_GetWindowDisplayIndex(AsWindow(sdlWindow));
    if (display >= 0 && SDL_GetDisplayDPI(display, &dpi, nullptr, nullptr) != 0) {
        // Screen gets 0 when the density can't be read.
        dpi = 0.0f;
    }
    Screen::Set(static_cast<int>(width), static_cast<int>(height), dpi);
}

// Scales to drawable pixels, flips y, then subtracts the frame's corner. With a 960x540 window, a
// 1920x1080 drawable and the frame at (656, 0), the point (480, 135) becomes (304, 810). Points on
// the bars are not clamped, so they come out negative or past the frame's size.
Vector2 Window::WindowToFrame(float x, float y) const {
    float sx = windowWidth > 0 ? static_cast<float>(pixelWidth) / windowWidth : 1.0f;
    float sy = windowHeight > 0 ? static_cast<float>(pixelHeight) / windowHeight : 1.0f;
    float fromBottom = pixelHeight - y * sy;
    return {x * sx - frameRect.x, fromBottom - frameRect.y};
}

bool Window::fullscreen() const {
    // SDL's flags know nothing of a window that was merely resized over the display, so
    // coversDisplay is asked too.
    return coversDisplay || (SDL_GetWindowFlags(AsWindow(sdlWindow)) &
                             (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
}

void Window::SetFullscreen(bool on) {
    SDL_Window* window = AsWindow(sdlWindow);
    // coversDisplay is tested first so that a window enlarged by hand also comes back by hand,
    // even if a window manager has appeared since.
    if (coversDisplay || !detail::HasWindowManager(window)) {
        // Nobody would carry out the switch: the window covers the display itself, and comes back to the
        // place and size it had.
        if (on && !coversDisplay) {
            // Position and size must be saved before the changes below, because they are what
            // switching back restores.
            SDL_GetWindowPosition(window, &windowedRect[0], &windowedRect[1]);
            SDL_GetWindowSize(window, &windowedRect[2], &windowedRect[3]);
            SDL_Rect display{};
            // A failed lookup gives -1, which falls back to display 0.
            int index = std::max(0, SDL_GetWindowDisplayIndex(window));
            if (SDL_GetDisplayBounds(index, &display) == 0) {
                SDL_SetWindowBordered(window, SDL_FALSE);
                SDL_SetWindowPosition(window, display.x, display.y);
                SDL_SetWindowSize(window, display.w, display.h);
                // Set only once the display's bounds are known, so after a failure the window
                // still counts as windowed and a later call can try again.
                coversDisplay = true;
            } else {
                Log::Warning(std::string("cannot switch full screen: ") + SDL_GetError());
            }
        } else if (!on && coversDisplay) {
            SDL_SetWindowSize(window, windowedRect[2], windowedRect[3]);
            SDL_SetWindowPosition(window, windowedRect[0], windowedRect[1]);
            SDL_SetWindowBordered(window, SDL_TRUE);
            coversDisplay = false;
        }
        // Refreshes the frame at once rather than waiting for SDL's resize event.
        UpdateFrame();
        return;
    }
    if (SDL_SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning(std::string("cannot switch full screen: ") + SDL_GetError());
    }
    UpdateFrame();
}

void Window::SetTitle(const std::string& title) {
    SDL_SetWindowTitle(AsWindow(sdlWindow), title.c_str());
}

// Takes a void pointer so that the header needs no SDL types; the argument must point to an
// SDL_Event.
void Window::HandleEvent(const void* raw) {
    const SDL_Event& e = *static_cast<const SDL_Event*>(raw);
    switch (e.type) {
    case SDL_QUIT:
        App::Quit();
        break;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            // A window made hidden never counts as minimised; otherwise BeginFrame would sleep
            // with nobody able to bring the window back.
            isMinimized = !windowSettings.hidden;
            // Before the loop sleeps in the event queue: the game pauses while it still runs.
            if (isMinimized) {
                AppFocus::Set(false);
            }
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // Hidden windows ignore focus loss, so tests and tools keep running.
            if (!windowSettings.hidden) {
                AppFocus::Set(false);
            }
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            AppFocus::Set(true);
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
            // Any sign of being visible ends the sleep in BeginFrame. Focus is not given back
            // here; that waits for the focus event.
            isMinimized = false;
            UpdateFrame();
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
            UpdateFrame();
            break;
        default:
            break;
        }
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        bool down = e.type == SDL_KEYDOWN;
        SDL_Scancode code = e.key.keysym.scancode;
        // Repeats are skipped, or holding the key would flip full screen over and over. The key
        // press is still queued as input below.
        if (down && !e.key.repeat &&
            (code == SDL_SCANCODE_F11 || (code == SDL_SCANCODE_RETURN && (e.key.keysym.mod & KMOD_ALT)))) {
            SetFullscreen(!fullscreen());
        }
        // The scancode is cast straight to Key, so Key's values have to match SDL's scancodes, and
        // the range check keeps out codes that Key has no room for.
        if (!e.key.repeat && code > 0 && code < KEY_COUNT) {
            Input::QueueKey(static_cast<Key>(code), down);
        }
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        int button = MouseButtonIndex(e.button.button);
        // Mouse events that SDL derives from touches are dropped here as well, so a tap can't
        // count twice.
        if (button >= 0 && e.button.which != SDL_TOUCH_MOUSEID) {
            Input::QueueMouseButton(
                button, e.type == SDL_MOUSEBUTTONDOWN,
                WindowToFrame(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
        }
        break;
    }
    case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID) {
            Input::QueueMouseMove(
                WindowToFrame(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
        }
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        TouchPhase phase = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                           : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                    : TouchPhase::Moved;
        // SDL gives finger positions as fractions of the window, so they are scaled to window
        // coordinates first: 0.5 across a 960 wide window is 480.
        Input::QueueTouch(FingerIndex(e.tfinger.fingerId), phase,
                          WindowToFrame(e.tfinger.x * windowWidth, e.tfinger.y * windowHeight));
        break;
    }
    case SDL_TEXTINPUT:
        Input::QueueText(e.text.text);
        break;
    default:
        // Event types not handled above are offered to the gamepads.
        Gamepads::HandleEvent(&e);
        break;
    }
}

void Window::BeginFrame() {
    SDL_Event e;
    // Empties the queue, so input that arrived since the last frame is handed over before this
    // frame goes on.
    while (SDL_PollEvent(&e)) {
        HandleEvent(&e);
    }
    // Minimised, nothing is seen: sleep in the event queue until the window comes back.
    while (isMinimized && !App::quitRequested()) {
        if (SDL_WaitEvent(&e)) {
            HandleEvent(&e);
        }
    }
}

// Swaps the back buffer to the screen; with a swap interval in force this can block until the
// display refreshes.
void Window::Present() {
    SDL_GL_SwapWindow(AsWindow(sdlWindow));
}

} // namespace engine
