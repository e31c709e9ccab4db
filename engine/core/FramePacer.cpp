/*
 * Paces a loop by sleeping to a running deadline, or by first watching whether the display already
 * does so. The first EndFrame only sets the starting times. When watching finds the frames too
 * fast, the pacer switches to sleeping and never goes back.
 */
#include "engine/core/FramePacer.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>
#include <thread>

namespace engine {

// A rate that is not positive becomes 60. The period is computed from the stored rate, so rate
// must stay declared before period.
FramePacer::FramePacer(double framesPerSecond, bool displayPaces, Timing t)
    : rate(framesPerSecond > 0.0 ? framesPerSecond : 60.0),
      period(std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / rate))),
      sleeping(!displayPaces), timing(std::move(t)) {
    if (!timing.now) {
        timing.now = [] { return Clock::now(); };
    }
    if (!timing.sleepUntil) {
        timing.sleepUntil = [](Clock::time_point when) { std::this_thread::sleep_until(when); };
    }
}

void FramePacer::EndFrame() {
    Clock::time_point now = timing.now();
    if (!started) {
        started = true;
        due = now + period;
        judgeFrom = now;
        return;
    }
    if (!sleeping) {
        // The display should pace the frames; see whether it does.
        if (++judged < FRAMES_TO_JUDGE) {
            return;
        }
        // judged counts intervals since judgeFrom, so this is their mean. At 60 fps the limit is
        // 0.8 / 60, about 13.3 ms: a 6.9 ms average starts the sleeping, while 16.7 ms begins a
        // new round of 30.
        double average = std::chrono::duration<double>(now - judgeFrom).count() / judged;
        judged = 0;
        judgeFrom = now;
        if (average >= UNPACED_SHARE / rate) {
            return;
        }
        char line[128];
        std::snprintf(line, sizeof line,
                      "frames: the display does not pace the frames (%.1f ms apart); sleeping to %.0f fps",
                      average * 1000.0, rate);
        Log::Message(line);
        sleeping = true;
        due = now + period;
        return;
    }
    if (now < due) {
        timing.sleepUntil(due);
        // Counting from the old deadline rather than the wake-up time keeps small oversleeps from
        // adding up.
        due += period;
        return;
    }
    // Late: the next frame is due a whole period from now, not at once to catch up.
    due = now + period;
}

} // namespace engine
