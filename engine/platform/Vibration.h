#pragma once

namespace engine {

/// The device's vibration. A phone buzzes once; the desktop build counts the requests until a gamepad's
/// rumble is wired in.
class Vibration {
public:
    static void Vibrate();
    /// Requests since launch (or since Reset).
    static int count();
    static void Reset();
};

} // namespace engine
