#include "tests/support/ProgramRunner.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>

namespace fs = std::filesystem;

namespace {

std::string StoredValue(const std::string& path, const std::string& key) {
    sqlite3* db = nullptr;
    std::string value;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db, "SELECT value FROM settings WHERE key = ?1", -1, &s, nullptr);
        sqlite3_bind_text(s, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(s) == SQLITE_ROW) {
            value = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        }
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return value;
}

} // namespace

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
        EXPECT_EQ(result, player > ai ? "Won" : (player == ai ? "Draw" : "Lost"));
        // A match ends at three baskets or when the time is up.
        EXPECT_TRUE(player == 3 || ai == 3 || std::stod(found[4]) == 0.0) << run.output;

        std::string store = folder + "/settings.sqlite";
        EXPECT_EQ(StoredValue(store, "currentTournamentStatus"), "2");
        EXPECT_EQ(StoredValue(store, "currentTournamentWinStatuses_0"), result == "Lost" ? "-1" : "1");
    }
}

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
