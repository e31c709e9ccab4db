/*
 * Defines, under SDL's own names, the SDL functions the engine calls, each as a forwarding call
 * into the shared library held by SdlLibrary(). FORWARD hands ENGINE_ON_DEMAND_FUNCTION that
 * library and one row of the table; the parameter list comes last because it has commas of its
 * own, and a function without parameters passes () and void. The names in brackets must repeat the
 * parameters in their declared order: swapping two of the same type there, such as w and h, would
 * still compile.
 */
#include "engine/platform/SdlLibrary.h"

#include <SDL.h>
#include <SDL_syswm.h>

namespace engine {

// The forwarding definitions below share this one library object, so it is returned by reference.
// They stand outside the namespace because SDL's functions are global C functions, which is why
// FORWARD spells out engine::SdlLibrary().
OnDemandLibrary& SdlLibrary() {
    // A local static is built on the first call, and C++ keeps that first call thread-safe. An
    // object at namespace scope could still be unbuilt when a static initialiser in another file
    // calls an SDL function. The name carries the ABI number (the final 0), as the runtime package
    // installs it; the bare libSDL2.so usually comes only with the development package.
    static OnDemandLibrary library("libSDL2-2.0.so.0");
    return library;
}

} // namespace engine

// A line per function: what it returns, its name, the arguments handed on, its parameters as declared.
#define FORWARD(returns, name, arguments, ...)                                                               \
    ENGINE_ON_DEMAND_FUNCTION(engine::SdlLibrary(), returns, name, arguments, __VA_ARGS__)

// Start-up, errors, hints.
FORWARD(int, SDL_InitSubSystem, (flags), Uint32 flags)
FORWARD(void, SDL_QuitSubSystem, (flags), Uint32 flags)
FORWARD(Uint32, SDL_WasInit, (flags), Uint32 flags)
FORWARD(const char*, SDL_GetError, (), void)
FORWARD(SDL_bool, SDL_SetHint, (name, value), const char* name, const char* value)
FORWARD(int, SDL_OpenURL, (url), const char* url)
FORWARD(int, SDL_ShowSimpleMessageBox, (flags, title, message, window), Uint32 flags, const char* title,
        const char* message, SDL_Window* window)

// Windows and displays.
FORWARD(SDL_Window*, SDL_CreateWindow, (title, x, y, w, h, flags), const char* title, int x, int y, int w,
        int h, Uint32 flags)
FORWARD(void, SDL_DestroyWindow, (window), SDL_Window* window)
FORWARD(Uint32, SDL_GetWindowFlags, (window), SDL_Window* window)
FORWARD(int, SDL_GetWindowDisplayIndex, (window), SDL_Window* window)
FORWARD(void, SDL_GetWindowPosition, (window, x, y), SDL_Window* window, int* x, int* y)
FORWARD(void, SDL_GetWindowSize, (window, w, h), SDL_Window* window, int* w, int* h)
FORWARD(void, SDL_SetWindowPosition, (window, x, y), SDL_Window* window, int x, int y)
FORWARD(void, SDL_SetWindowSize, (window, w, h), SDL_Window* window, int w, int h)
FORWARD(void, SDL_SetWindowBordered, (window, bordered), SDL_Window* window, SDL_bool bordered)
FORWARD(int, SDL_SetWindowFullscreen, (window, flags), SDL_Window* window, Uint32 flags)
FORWARD(void, SDL_SetWindowTitle, (window, title), SDL_Window* window, const char* title)
FORWARD(SDL_bool, SDL_GetWindowWMInfo, (window, info), SDL_Window* window, SDL_SysWMinfo* info)
FORWARD(int, SDL_GetCurrentDisplayMode, (displayIndex, mode), int displayIndex, SDL_DisplayMode* mode)
FORWARD(int, SDL_GetDisplayBounds, (displayIndex, rect), int displayIndex, SDL_Rect* rect)
FORWARD(int, SDL_GetDisplayDPI, (displayIndex, ddpi, hdpi, vdpi), int displayIndex, float* ddpi, float* hdpi,
        float* vdpi)

// OpenGL contexts.
FORWARD(int, SDL_GL_SetAttribute, (attr, value), SDL_GLattr attr, int value)
FORWARD(SDL_GLContext, SDL_GL_CreateContext, (window), SDL_Window* window)
FORWARD(void, SDL_GL_DeleteContext, (context), SDL_GLContext context)
FORWARD(int, SDL_GL_MakeCurrent, (window, context), SDL_Window* window, SDL_GLContext context)
FORWARD(SDL_Window*, SDL_GL_GetCurrentWindow, (), void)
FORWARD(int, SDL_GL_SetSwapInterval, (interval), int interval)
FORWARD(void, SDL_GL_GetDrawableSize, (window, w, h), SDL_Window* window, int* w, int* h)
FORWARD(void, SDL_GL_SwapWindow, (window), SDL_Window* window)

// Events and text input.
FORWARD(int, SDL_PollEvent, (event), SDL_Event* event)
FORWARD(int, SDL_WaitEvent, (event), SDL_Event* event)
FORWARD(void, SDL_StartTextInput, (), void)
FORWARD(void, SDL_StopTextInput, (), void)

// Game controllers.
FORWARD(int, SDL_NumJoysticks, (), void)
FORWARD(SDL_bool, SDL_IsGameController, (joystick_index), int joystick_index)
FORWARD(SDL_GameController*, SDL_GameControllerOpen, (joystick_index), int joystick_index)
FORWARD(void, SDL_GameControllerClose, (gamecontroller), SDL_GameController* gamecontroller)
FORWARD(const char*, SDL_GameControllerName, (gamecontroller), SDL_GameController* gamecontroller)
FORWARD(SDL_Joystick*, SDL_GameControllerGetJoystick, (gamecontroller), SDL_GameController* gamecontroller)
FORWARD(SDL_JoystickID, SDL_JoystickInstanceID, (joystick), SDL_Joystick* joystick)
FORWARD(int, SDL_GameControllerRumble,
        (gamecontroller, low_frequency_rumble, high_frequency_rumble, duration_ms),
        SDL_GameController* gamecontroller, Uint16 low_frequency_rumble, Uint16 high_frequency_rumble,
        Uint32 duration_ms)

#undef FORWARD
