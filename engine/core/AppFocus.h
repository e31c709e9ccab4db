#pragma once

#include "engine/core/Event.h"

namespace engine {

/// Whether the game has the player's attention: its window has the keyboard focus and is not minimised
/// (a phone: the app is in the foreground). The window reports changes; the sound is silenced while the
/// focus is away, and the game may pause.
class AppFocus {
public:
    static bool focused();
    /// Raises `changed` when the focus really changes.
    static void Set(bool focused);
    /// With the new state, on the main thread, at the moment the window reports it.
    static Event<bool>& changed();
    /// The platform layer's own follower (the sound), called before the subscribers; kept by Reset.
    static void SetPlatformHook(void (*hook)(bool focused));
    /// Focused again, with no subscribers (tests, shutdown).
    static void Reset();
};

} // namespace engine
