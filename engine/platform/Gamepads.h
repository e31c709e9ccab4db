#pragma once

namespace engine {

/// Game controllers through SDL's game controller API: pads are opened when they are plugged in (or found
/// at start) and closed when they go; their buttons and left stick become Input's gamepad state. The
/// window hands every SDL event to HandleEvent.
class Gamepads {
public:
    /// Opens the pads already attached. False when SDL's game controller support cannot start.
    static bool Start();
    /// Closes every pad and stops the game controller support.
    static void Stop();
    /// Handles a game controller event (an SDL_Event); false for any other event.
    static bool HandleEvent(const void* sdlEvent);
    /// Pads open now.
    static int count();
    /// Rumbles every open pad; strength 0 to 1. False when no pad can rumble.
    static bool Rumble(float strength, int milliseconds);
};

} // namespace engine
