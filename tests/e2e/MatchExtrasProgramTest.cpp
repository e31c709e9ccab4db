/*
 * Plays one seeded final with the game program and judges it from the outside, through its trace
 * lines, its result line and its settings store. The order of the steps matters: a short first run
 * creates the store, Store then plants the pet settings in it, and the match runs on the same data
 * folder. TraceLines turns the printed text into records that the test times and counts. A second
 * test checks that a city or round out of range ends the program with status 2.
 */
#include "tests/support/ProgramRunner.h"
#include "tests/support/StoredValue.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct TraceLine {
    double time;
    std::string event;
    std::string fields;
};

std::vector<TraceLine> TraceLines(const std::string& output) {
    std::vector<TraceLine> lines;
    std::regex pattern(R"(^trace t=(-?\d+\.\d\d) (\S+) ?(.*)$)");
    std::istringstream in(output);
    std::string text;
    std::smatch found;
    while (std::getline(in, text)) {
        if (std::regex_match(text, found, pattern)) {
            lines.push_back({std::stod(found[1]), found[2], found[3]});
        }
    }
    return lines;
}

// Returns true only when every value was written. The database is opened without the create flag,
// so a missing file is a failure and not a new empty store. After the first failure the && chain
// skips the remaining writes.
bool Store(const std::string& path, const std::map<std::string, int>& values) {
    sqlite3* db = nullptr;
    bool good = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK;
    for (const auto& [key, value] : values) {
        sqlite3_stmt* s = nullptr;
        good = good && sqlite3_prepare_v2(
                           db, "INSERT OR REPLACE INTO settings(key, type, value) VALUES(?1, 'int', ?2)", -1,
                           &s, nullptr) == SQLITE_OK;
        // The statement is null when its prepare failed or was skipped. It has to be finalized
        // before the close, because SQLite refuses to close a connection that still has open
        // statements.
        if (s) {
            sqlite3_bind_text(s, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(s, 2, value);
            good = good && sqlite3_step(s) == SQLITE_DONE;
            sqlite3_finalize(s);
        }
    }
    sqlite3_close(db);
    return good;
}

// The final of a city with wind, the balls and reversed gravity, both pets along.
TEST(MatchExtrasProgram, TheTraceShowsTheFinalsModifiersDiamondsAndPetsAndTheResultCountsTheDiamonds) {
    TempFolder temp("floppy-extras");
    const std::string folder = temp.path();
    ASSERT_EQ(RunGameProgram("--headless --frames 2 --mute --data-dir " + folder).status, 0);
    std::string store = folder + "/settings.sqlite";
    std::string tourBefore = StoredValue(store, "currentTour");
    ASSERT_FALSE(tourBefore.empty());
    ASSERT_TRUE(
        Store(store,
              {{"currentPet", 1}, {"currentTournamentAIPetInRound", 3}, {"currentTournamentAIPetIndex", 2}}));

    ProgramRun run = RunGameProgram(
        "--headless --match --autoplay --trace --mute --city 6 --round 3 --seed 4 --data-dir " + folder,
        ProgramOutput::OutputOnly);
    ASSERT_EQ(run.status, 0) << run.output;
    std::vector<TraceLine> lines = TraceLines(run.output);
    std::vector<TraceLine> enabled;
    int spawned = 0;
    int takenForUser = 0;
    std::map<std::string, int> counts;
    for (const TraceLine& line : lines) {
        counts[line.event + " " + line.fields] += 1;
        if (line.event == "modifier-on") {
            enabled.push_back(line);
        }
        if (line.event == "diamond-spawned") {
            // The count is raised after the check, so the first diamond is expected at 5.0 s, the
            // second at 10.0 s and so on.
            EXPECT_NEAR(line.time, 5.0 * (spawned + 1), 0.05) << line.fields;
            ++spawned;
        }
        // The pet's catches count for its owner, as they do in the result line; diamonds taken by
        // the other side are left out.
        if (line.event == "diamond-taken" && (line.fields == "by=player" || line.fields == "by=player-pet")) {
            ++takenForUser;
        }
    }
    ASSERT_GE(enabled.size(), 3u) << run.output;
    // The first pass enables the city's three modifiers, in an order of its own, 0.7 s apart.
    std::set<std::string> firstPass;
    for (int i = 0; i < 3; ++i) {
        // The three are expected at 2.8, 3.5 and 4.2 s. The size check above keeps these indexes
        // in range.
        EXPECT_NEAR(enabled[static_cast<std::size_t>(i)].time, 2.8 + 0.7 * i, 0.05);
        firstPass.insert(enabled[static_cast<std::size_t>(i)].fields);
    }
    // A set ignores the order, yet a modifier enabled twice would leave only two entries and fail.
    EXPECT_EQ(firstPass, (std::set<std::string>{"type=Wind", "type=Basketball", "type=AntiGravity"}));
    EXPECT_EQ(counts["gravity value=-1"], counts["modifier-on type=AntiGravity"]);
    EXPECT_EQ(counts["pet-awake side=player"], 1);
    EXPECT_EQ(counts["pet-awake side=ai"], 1);
    EXPECT_GE(counts["pet-fetching side=player"] + counts["pet-fetching side=ai"], 1);
    EXPECT_GT(spawned, 0);

    std::smatch result;
    // The leading newline is there because trace lines come before the result, and the end anchor
    // makes the result the last line printed.
    std::regex line(R"(\nresult: (Won|Lost|Draw) \d+-\d+ time-left \d+\.\d\d diamonds (\d+)\n$)");
    ASSERT_TRUE(std::regex_search(run.output, result, line)) << run.output;
    EXPECT_EQ(std::stoi(result[2]), takenForUser);
    // The city was played for this run only.
    EXPECT_EQ(StoredValue(store, "currentTour"), tourBefore);
}

TEST(MatchExtrasProgram, CityAndRoundOutsideTheTourAreRefused) {
    for (const char* option : {"--city 10", "--city -1", "--round 0", "--round 4"}) {
        SCOPED_TRACE(option);
        EXPECT_EQ(RunGameProgram(std::string("--headless --match ") + option).status, 2);
    }
}

} // namespace
