#include "tests/support/ProgramRunner.h"

#include <gtest/gtest.h>

#include <future>
#include <regex>
#include <string>
#include <vector>

namespace {

struct Score {
    int player = -1;
    int ai = -1;
};

Score PlayUnattended(int seed) {
    TempFolder temp("floppy-feel");
    ProgramRun run = RunGameProgram("--headless --match --autoplay --mute --seed " + std::to_string(seed) +
                                        " --data-dir " + temp.path(),
                                    ProgramOutput::OutputOnly);
    std::smatch found;
    static const std::regex line(R"(^result: \w+ (\d+)-(\d+) time-left \d+\.\d\d diamonds \d+\n$)");
    if (run.status != 0 || !std::regex_match(run.output, found, line)) {
        return {};
    }
    return {std::stoi(found[1]), std::stoi(found[2])};
}

} // namespace

// Twenty unattended matches, one per seed: both sides score, neither runs away with every match, and a match
// has a handful of baskets rather than none or a flood.
TEST(GameFeel, TwentySeededMatchesHaveAFewBasketsAndBothSidesScore) {
    constexpr int MATCHES = 20;
    std::vector<Score> scores(MATCHES);
    // Four at a time: each match is a program of its own.
    for (int first = 0; first < MATCHES; first += 4) {
        std::vector<std::future<Score>> running;
        for (int seed = first + 1; seed <= first + 4 && seed <= MATCHES; ++seed) {
            running.push_back(std::async(std::launch::async, PlayUnattended, seed));
        }
        for (std::size_t i = 0; i < running.size(); ++i) {
            scores[static_cast<std::size_t>(first) + i] = running[i].get();
        }
    }
    int baskets = 0;
    int playerScored = 0;
    int aiScored = 0;
    std::string table;
    for (int i = 0; i < MATCHES; ++i) {
        const Score& s = scores[static_cast<std::size_t>(i)];
        ASSERT_GE(s.player, 0) << "seed " << i + 1 << " did not print its result";
        baskets += s.player + s.ai;
        playerScored += s.player > 0;
        aiScored += s.ai > 0;
        table += " " + std::to_string(s.player) + "-" + std::to_string(s.ai);
    }
    double average = static_cast<double>(baskets) / MATCHES;
    EXPECT_GE(average, 2.0) << table;
    EXPECT_LE(average, 6.0) << table;
    EXPECT_GE(playerScored * 10, MATCHES * 3) << table;
    EXPECT_GE(aiScored * 10, MATCHES * 3) << table;
}
