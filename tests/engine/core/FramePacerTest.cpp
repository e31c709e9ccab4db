/*
 * Checks FramePacer against a clock the tests move by hand, so no real time passes. Each test adds
 * a frame's work to now, calls EndFrame and reads the sleeps the pacer asked for. With false as
 * the second argument the pacer limits from the start; with true it first judges whether the
 * display already paces the frames.
 */
#include "engine/core/FramePacer.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

using engine::FramePacer;
using namespace std::chrono_literals;

namespace {

// A clock that only moves when a frame's work or a sleep moves it.
struct FakeTime {
    FramePacer::Clock::time_point now{};
    std::vector<FramePacer::Clock::duration> sleeps;

    // Both lambdas capture this, so the FakeTime must stay in place for as long as its pacer is
    // used.
    FramePacer::Timing Timing() {
        return {[this] { return now; },
                [this](FramePacer::Clock::time_point until) {
                    sleeps.push_back(until - now);
                    now = std::max(now, until);
                }};
    }
    double Ms(std::size_t i) const { return std::chrono::duration<double, std::milli>(sleeps.at(i)).count(); }
};

} // namespace

TEST(FramePacer, QuickFramesAreSleptToTheDisplaysRateWithoutDrift) {
    FakeTime time;
    FramePacer pacer(60.0, false, time.Timing());
    auto start = time.now;
    // The first call only begins the schedule: 121 calls in total give 120 sleeps.
    pacer.EndFrame();
    for (int frame = 0; frame < 120; ++frame) {
        time.now += 4ms;
        pacer.EndFrame();
    }
    ASSERT_EQ(time.sleeps.size(), 120u);
    EXPECT_NEAR(time.Ms(0), 1000.0 / 60.0 - 4.0, 0.01);
    // Deadlines follow one schedule, so two seconds of frames take two seconds.
    EXPECT_NEAR(std::chrono::duration<double>(time.now - start).count(), 2.0, 1e-3);
    EXPECT_TRUE(pacer.limiting());
}

TEST(FramePacer, ALateFrameIsNotFollowedByAHurriedBurst) {
    FakeTime time;
    FramePacer pacer(60.0, false, time.Timing());
    pacer.EndFrame();
    // 40 ms overruns the 16.67 ms period, so this frame gets no sleep.
    time.now += 40ms;
    pacer.EndFrame();
    EXPECT_TRUE(time.sleeps.empty());
    time.now += 5ms;
    pacer.EndFrame();
    ASSERT_EQ(time.sleeps.size(), 1u);
    // The next frame is due a whole period after the late one, not at once.
    EXPECT_NEAR(time.Ms(0), 1000.0 / 60.0 - 5.0, 0.01);
}

TEST(FramePacer, WatchesADisplayThatPacesAndTakesOverWhenItDoesNot) {
    engine::Log::SetQuiet(true);
    FakeTime time;
    FramePacer paced(60.0, true, time.Timing());
    for (int frame = 0; frame < 3 * FramePacer::FRAMES_TO_JUDGE; ++frame) {
        time.now += 16667us;
        paced.EndFrame();
    }
    EXPECT_FALSE(paced.limiting());
    EXPECT_TRUE(time.sleeps.empty());

    FramePacer unpaced(60.0, true, time.Timing());
    // The <= makes FRAMES_TO_JUDGE + 1 calls, which have FRAMES_TO_JUDGE full intervals between
    // them.
    for (int frame = 0; frame <= FramePacer::FRAMES_TO_JUDGE; ++frame) {
        time.now += 2ms;
        unpaced.EndFrame();
    }
    EXPECT_TRUE(unpaced.limiting());
    time.now += 2ms;
    unpaced.EndFrame();
    // Both pacers share time.sleeps, which the paced one left empty, so the single entry is this
    // last frame's: 16.67 - 2 = 14.67 ms.
    ASSERT_EQ(time.sleeps.size(), 1u);
    EXPECT_NEAR(time.Ms(0), 1000.0 / 60.0 - 2.0, 0.01);
}
