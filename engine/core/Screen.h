#pragma once

#include "engine/core/Rect.h"

namespace engine {

/// The game's portrait frame in pixels, and the display's density. The window sets it; headless runs
/// keep the default 540 x 960.
class Screen {
public:
    static int width();
    static int height();
    /// Dots per inch; 0 when the platform does not say.
    static float dpi();
    /// The part of the frame not covered by notches or rounded corners, in pixels.
    static Rect safeArea();

    static void Set(int width, int height, float dpi);
    static void SetSafeArea(const Rect& area);
    static void Reset();

    static constexpr int DEFAULT_WIDTH = 540;
    static constexpr int DEFAULT_HEIGHT = 960;
};

} // namespace engine
