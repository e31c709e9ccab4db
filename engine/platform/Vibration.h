#pragma once

namespace engine {

/// The device's vibration. A phone buzzes once; on the desktop every attached pad rumbles briefly, and
/// without a pad nothing happens. Requests are counted either way.
class Vibration {
public:
    static void Vibrate();
    /// Requests since launch (or since Reset).
    static int count();
    static void Reset();
};

} // namespace engine
