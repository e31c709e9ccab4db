/*
 * Collects two parallel lists, the time each frame took and when it was shown, and computes
 * statistics only on request. Report formats what Summarize returns, turning seconds into
 * milliseconds. Summarizing changes nothing, so frames can still be added afterwards.
 */
#include "engine/core/FrameTimes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>

namespace engine {

void FrameTimes::Add(double work, double shownAt) {
    works.push_back(work);
    times.push_back(shownAt);
}

FrameTimes::Summary FrameTimes::Summarize() const {
    Summary s;
    s.frames = static_cast<int>(works.size());
    // With no frames the summary stays all zeros; the code below reads first and last elements and
    // needs at least one.
    if (works.empty()) {
        return s;
    }
    // A copy is sorted because works must keep its order: works[i] and times[i] describe the same
    // frame.
    std::vector<double> sorted = works;
    std::sort(sorted.begin(), sorted.end());
    // Nearest rank: the smallest time that this share of the frames does not exceed.
    auto percentile = [&sorted](double share) {
        // Ranks count from 1. With 10 frames, p50 has rank 5 and reads index 4; p99 rounds 9.9 up
        // to 10 and reads index 9, the worst frame.
        auto rank = static_cast<std::size_t>(std::ceil(share * static_cast<double>(sorted.size())));
        return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1];
    };
    s.mean = std::accumulate(sorted.begin(), sorted.end(), 0.0) / static_cast<double>(sorted.size());
    s.p50 = percentile(0.50);
    s.p99 = percentile(0.99);
    s.worst = sorted.back();
    for (std::size_t i = 0; i < works.size(); ++i) {
        s.overBudget += works[i] > BUDGET ? 1 : 0;
        if (times[i] >= SETTLE_SECONDS) {
            s.worstSettled = std::max(s.worstSettled, works[i]);
        }
    }
    double span = times.back() - times.front();
    // n frames have n - 1 intervals between them, so 61 frames spanning one second give 60 fps. A
    // single frame has no span and gives 0.
    s.framesPerSecond = span > 0.0 ? static_cast<double>(works.size() - 1) / span : 0.0;
    return s;
}

std::string FrameTimes::Report() const {
    Summary s = Summarize();
    char line[256];
    std::snprintf(line, sizeof line,
                  "frame-stats: %d frames, %.1f fps; ms mean %.2f p50 %.2f p99 %.2f worst %.2f (after %.0f s "
                  "%.2f); %d over %.1f",
                  s.frames, s.framesPerSecond, s.mean * 1e3, s.p50 * 1e3, s.p99 * 1e3, s.worst * 1e3,
                  SETTLE_SECONDS, s.worstSettled * 1e3, s.overBudget, BUDGET * 1e3);
    return line;
}

} // namespace engine
