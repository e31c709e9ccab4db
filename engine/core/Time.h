#pragma once

#include <cstdint>

namespace engine {

/// The game clock. The app advances it once per frame; everything reads it.
class Time {
public:
    /// Seconds of game time since launch (scaled).
    static double time();
    /// The scaled frame time, capped at MAX_DELTA_TIME.
    static float deltaTime();
    static float unscaledDeltaTime();
    static double unscaledTime();
    static float fixedDeltaTime() { return FIXED_DELTA_TIME; }
    /// Game time at the current fixed step.
    static double fixedTime();
    static float timeScale();
    static void SetTimeScale(float scale);
    /// Frames begun since launch; the first frame is 1.
    static std::uint64_t frameCount();
    /// Frames per second measured from real frame times, averaged over half a second.
    static float measuredFps();

    static constexpr float FIXED_DELTA_TIME = 1.0f / 60.0f;
    static constexpr float MAX_DELTA_TIME = 1.0f / 3.0f;

    /// Called by the app at the start of each frame.
    static void BeginFrame(float frameTime);
    static void AdvanceFixed();
    static void Reset();
};

} // namespace engine
