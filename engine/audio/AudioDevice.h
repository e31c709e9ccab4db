#pragma once

#include <string>

namespace engine {

struct AudioDeviceSettings {
    /// Open no sound device at all: the game plays silently.
    bool mute = false;
};

/// The sound device. When none opens, or when muted, the device is silent: sources keep their state and
/// their clocks advance with the game just the same. A source that plays before Open opens the default
/// device. The frame loop moves every source on at the start of each frame.
class AudioDevice {
public:
    /// Returns true when sound is heard; false when the device is silent (a warning says why).
    /// Opening again closes the previous device first; playing sources go on on the new one.
    static bool Open(const AudioDeviceSettings& settings = {});
    /// Closes the sound device; sources keep their state. Safe to call when nothing is open.
    static void Close();
    /// Open was called (by the program or by the first source to play).
    static bool isOpen();
    /// No sound is heard: muted, no device found, or the device was lost.
    static bool silent();
    /// The name of the device in use, or "silent".
    static const std::string& deviceName();
    /// Moves every playing source on by `seconds`. The frame loop calls it with the unscaled frame time.
    static void Advance(float seconds);
};

} // namespace engine
