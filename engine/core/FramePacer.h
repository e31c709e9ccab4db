#pragma once

#include <chrono>
#include <functional>

namespace engine {

/// Keeps a window's frames to the display's rate when the swap interval does not: after each frame it
/// sleeps until the next frame is due. It never spins, and a late frame moves the schedule on rather than
/// hurrying the frames after it.
///
///   FramePacer pacer(60.0, window->vsyncHeld());
///   for (;;) { Tick(...); pacer.EndFrame(); }
class FramePacer {
public:
    using Clock = std::chrono::steady_clock;
    /// The clock and the sleep the pacer uses; tests give their own.
    struct Timing {
        std::function<Clock::time_point()> now;
        std::function<void(Clock::time_point)> sleepUntil;
    };

    /// Frames whose average interval is shorter than this share of the display's period show that the
    /// swap interval does not hold.
    static constexpr double UNPACED_SHARE = 0.8;
    /// Frames looked at before deciding that the display does not pace them.
    static constexpr int FRAMES_TO_JUDGE = 30;

    /// `displayPaces`: the swap interval was set, so showing a frame waits for the display. The pacer then
    /// only watches, and takes over when frames still come faster than the display's rate.
    FramePacer(double framesPerSecond, bool displayPaces)
        : FramePacer(framesPerSecond, displayPaces, Timing{}) {}
    FramePacer(double framesPerSecond, bool displayPaces, Timing timing);

    /// Called once a frame, after it is shown: sleeps until the next frame is due.
    void EndFrame();

    /// Whether the pacer sleeps between frames (rather than the display pacing them).
    bool limiting() const { return sleeping; }
    double framesPerSecond() const { return rate; }

private:
    double rate;
    Clock::duration period;
    bool sleeping;
    Timing timing;
    Clock::time_point due{};
    bool started = false;
    Clock::time_point judgeFrom{};
    int judged = 0;
};

} // namespace engine
