/*
 * Feeds FrameTimes work durations and time stamps in seconds, then checks the summary and its
 * one-line report in milliseconds.
 */
#include "engine/core/FrameTimes.h"

#include <gtest/gtest.h>

using engine::FrameTimes;

TEST(FrameTimes, SumsUpARunByNearestRankAndLeavesTheFirstSecondOutOfTheSettledWorst) {
    FrameTimes times;
    // 100 frames at 60 fps: 97 of 10 ms, a slow first frame, two slow ones later.
    for (int i = 0; i < 100; ++i) {
        // Sorted, the 99th of the 100 values is 0.020 and the 100th is 0.300, hence p99 and worst.
        // Frame 0 falls in the first second, while frame 70 comes at 1.17 s and so sets
        // worstSettled.
        double work = i == 0 ? 0.300 : i == 70 ? 0.020 : i == 90 ? 0.018 : 0.010;
        times.Add(work, i / 60.0);
    }
    FrameTimes::Summary s = times.Summarize();
    EXPECT_EQ(s.frames, 100);
    EXPECT_DOUBLE_EQ(s.p50, 0.010);
    EXPECT_DOUBLE_EQ(s.p99, 0.020);
    EXPECT_DOUBLE_EQ(s.worst, 0.300);
    EXPECT_DOUBLE_EQ(s.worstSettled, 0.020);
    EXPECT_EQ(s.overBudget, 3);
    EXPECT_NEAR(s.mean, (97 * 0.010 + 0.300 + 0.020 + 0.018) / 100.0, 1e-12);
    // The stamps span 99 gaps, or 1.65 s; dividing all 100 frames by that would give 60.6.
    EXPECT_NEAR(s.framesPerSecond, 60.0, 1e-9);
    EXPECT_EQ(times.Report(), "frame-stats: 100 frames, 60.0 fps; ms mean 13.08 p50 10.00 p99 20.00 worst "
                              "300.00 (after 1 s 20.00); 3 over 16.7");
}

TEST(FrameTimes, AnEmptyRunReportsNoFrames) {
    FrameTimes times;
    EXPECT_EQ(times.Summarize().frames, 0);
    EXPECT_EQ(times.Report(),
              "frame-stats: 0 frames, 0.0 fps; ms mean 0.00 p50 0.00 p99 0.00 worst 0.00 (after 1 "
              "s 0.00); 0 over 16.7");
}
