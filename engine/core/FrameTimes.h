#pragma once

#include <string>
#include <vector>

namespace engine {

/// Frame times gathered over a run, summed up at its end (--frame-stats).
class FrameTimes {
public:
    /// A frame over this many seconds misses the display's 60 Hz.
    static constexpr double BUDGET = 1.0 / 60.0;
    /// Frames in the first second (loading, first uploads) are left out of the "settled" worst.
    static constexpr double SETTLE_SECONDS = 1.0;

    struct Summary {
        int frames = 0;
        /// Seconds spent making a frame (everything but the pacing sleep).
        double mean = 0.0;
        double p50 = 0.0;
        double p99 = 0.0;
        double worst = 0.0;
        /// The worst after the first second.
        double worstSettled = 0.0;
        int overBudget = 0;
        /// Frames shown per second, from the first frame to the last.
        double framesPerSecond = 0.0;
    };

    /// `work`: seconds the frame took to make; `shownAt`: seconds since the run's first frame began.
    void Add(double work, double shownAt);
    Summary Summarize() const;
    /// "frame-stats: 600 frames, 60.0 fps; ms mean 9.81 p50 9.70 p99 14.20 worst 31.02 (after 1 s 15.10);
    /// 1 over 16.7"
    std::string Report() const;

private:
    std::vector<double> works;
    std::vector<double> times;
};

} // namespace engine
