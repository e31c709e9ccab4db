/*
 * Plays unattended matches and tournaments with fixed seeds and compares what the program prints
 * with what it leaves in the settings store. The first test derives the outcome from the printed
 * score, the second compares the output of two runs, and the third reads the output line by line,
 * counting wins until a tournament line closes the count. Every run writes to a data folder of its
 * own, so the stored counters and rounds come from that run alone.
 */
#include "tests/support/ProgramRunner.h"
#include "tests/support/StoredValue.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

TEST(MatchProgram, AnUnattendedMatchPrintsItsResultAndRecordsTheRound) {
    for (int seed : {3, 17}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        TempFolder temp("floppy-match");
        const std::string& folder = temp.path();
        // Only the program's standard output: the log goes to standard error.
        ProgramRun run = RunGameProgram("--headless --match --autoplay --mute --seed " +
                                            std::to_string(seed) + " --data-dir " + folder,
                                        ProgramOutput::OutputOnly);
        EXPECT_EQ(run.status, 0);
        std::smatch found;
        std::regex line(R"(^result: (Won|Lost|Draw) (\d+)-(\d+) time-left (\d+\.\d\d) diamonds (\d+)\n$)");
        ASSERT_TRUE(std::regex_match(run.output, found, line)) << run.output;
        int player = std::stoi(found[2]);
        int ai = std::stoi(found[3]);
        std::string result = found[1];
        // The word must follow from the score: 3-1 is Won, 2-2 is Draw and 0-1 is Lost.
        EXPECT_EQ(result, player > ai ? "Won" : (player == ai ? "Draw" : "Lost"));
        // A match ends at three baskets or when the time is up.
        EXPECT_TRUE(player == 3 || ai == 3 || std::stod(found[4]) == 0.0) << run.output;

        std::string store = folder + "/settings.sqlite";
        EXPECT_EQ(StoredValue(store, "currentTournamentStatus"), "2");
        // A draw is stored as 1, just like a win; only a lost match stores -1.
        EXPECT_EQ(StoredValue(store, "currentTournamentWinStatuses_0"), result == "Lost" ? "-1" : "1");
    }
}

// The runs use separate subfolders so that the second does not start from the progress the first
// one stored. The check for empty output keeps two silent runs from passing as equal.
TEST(MatchProgram, TheSameSeedPlaysTheSameMatch) {
    TempFolder temp("floppy-match");
    const std::string& folder = temp.path();
    ProgramRun first =
        RunGameProgram("--headless --match --autoplay --mute --seed 8 --data-dir " + folder + "/a",
                       ProgramOutput::OutputOnly);
    ProgramRun second =
        RunGameProgram("--headless --match --autoplay --mute --seed 8 --data-dir " + folder + "/b",
                       ProgramOutput::OutputOnly);
    EXPECT_EQ(first.status, 0);
    EXPECT_FALSE(first.output.empty());
    EXPECT_EQ(first.output, second.output);
}

// Runs the same two tournaments with the ads ready and with the ads failing; the flow through the
// screens, the trophies and the stored totals must hold either way.
TEST(MatchProgram, WholeTournamentsArePlayedThroughEveryScreenAndStored) {
    for (const char* ads : {"ready", "fail"}) {
        SCOPED_TRACE(std::string("ads ") + ads);
        TempFolder temp("floppy-tournaments");
        const std::string& folder = temp.path();
        ProgramRun run =
            RunGameProgram("--headless --match --autoplay --mute --trace --tournaments 2 --seed 3 --ads " +
                               std::string(ads) + " --data-dir " + folder,
                           ProgramOutput::OutputOnly);
        EXPECT_EQ(run.status, 0);
        // These patterns need no anchors or newline: each is matched against a whole line that
        // getline has already cut off.
        std::regex result(R"(result: (Won|Lost|Draw) \d+-\d+ time-left \d+\.\d\d diamonds \d+)");
        std::regex tournament(
            R"(tournament: (.+) trophy (None|Bronze|Silver|Gold) rounds-won (\d) diamonds (\d+))");
        std::regex screen(R"(trace t=\S+ screen (\w+) args=.*)");
        int results = 0;
        int wins = 0;
        int bronze = 0, silver = 0, gold = 0;
        std::string lastDiamonds;
        std::string screens;
        std::istringstream lines(run.output);
        for (std::string text; std::getline(lines, text);) {
            std::smatch found;
            if (std::regex_match(text, found, result)) {
                ++results;
                // A draw counts as a round won, in line with the stored round status of 1.
                wins += found[1] != "Lost" ? 1 : 0;
            } else if (std::regex_match(text, found, tournament)) {
                const char* names[] = {"None", "Bronze", "Silver", "Gold"};
                // The number of wins is the index of the trophy's name. Won, Draw, Lost gives 2
                // wins and so Silver; three lost rounds give None.
                EXPECT_EQ(found[2], names[wins]) << "the trophy follows the rounds won";
                EXPECT_EQ(std::stoi(found[3]), wins);
                bronze += wins == 1;
                silver += wins == 2;
                gold += wins == 3;
                // The count starts again for the next tournament, so this must come after the
                // checks and the trophy tallies that use it.
                wins = 0;
                // Each tournament line overwrites the last, so after the loop this holds the
                // figure of the second tournament, which the stored balance must equal.
                lastDiamonds = found[4];
            } else if (std::regex_match(text, found, screen) && found[1] != "MainMenuScreen") {
                // Three letters per screen make the order searchable as text: GameplayHUD followed
                // by EndScreen becomes "Gam End ". The main menu is left out of this string.
                screens += std::string(found[1]).substr(0, 3) + " ";
            }
        }
        // Two tournaments of three matches each.
        EXPECT_EQ(results, 6) << run.output;
        EXPECT_NE(screens.find("Gam End "), std::string::npos) << screens;
        EXPECT_NE(screens.find("Tou Gam "), std::string::npos) << "the bracket starts the next match";
        EXPECT_NE(screens.find("Tou Tro "), std::string::npos)
            << "the bracket after the final opens the trophy";
        std::string store = folder + "/settings.sqlite";
        EXPECT_EQ(StoredValue(store, "numTournamentsPlayed"), "2");
        EXPECT_EQ(StoredValue(store, "currentDiamonds"), lastDiamonds);
        // The store must hold the sums over both tournaments, so one bronze and one gold would
        // give 1, 0 and 1.
        EXPECT_EQ(StoredValue(store, "trophiesWonBronze"), std::to_string(bronze));
        EXPECT_EQ(StoredValue(store, "trophiesWonSilver"), std::to_string(silver));
        EXPECT_EQ(StoredValue(store, "trophiesWonGold"), std::to_string(gold));
    }
}
