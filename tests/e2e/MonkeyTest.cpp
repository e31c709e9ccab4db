#include "tests/support/ProgramRunner.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

// Two minutes of random play on each of two seeds break none of the game's rules, and the monkey says what
// it did in its own words.
TEST(Monkey, TwoMinutesOfRandomPlayBreakNoRule) {
    for (const char* seed : {"11", "12"}) {
        SCOPED_TRACE(std::string("seed ") + seed);
        TempFolder folder("floppy-monkey");
        ProgramRun run = RunGameProgram(std::string("--headless --mute --no-analytics --monkey 120 --seed ") +
                                            seed + " --data-dir " + folder.path(),
                                        ProgramOutput::OutputOnly);
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_TRUE(
            std::regex_search(run.output, std::regex("monkey: 7200 frames, [1-9][0-9]* screens visited, "
                                                     "0 failures\n$")))
            << run.output;
    }
}
