/*
 * Starts the game twice on one fresh folder and compares the whole settings table after each run.
 * ReadStore opens the SQLite file directly, so the check rests on what reached the disk, not on
 * the game's own reading of it. The first run must write the full set of defaults, and the second
 * must leave each row as it was.
 */
#include "tests/support/ProgramRunner.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <utility>

namespace {

// Every row of the settings table: key -> (type, value as text).
std::map<std::string, std::pair<std::string, std::string>> ReadStore(const std::string& path) {
    std::map<std::string, std::pair<std::string, std::string>> rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << "cannot open " << path;
        // SQLite usually hands back a connection even when opening fails, and it still has to be
        // closed; closing null does nothing.
        sqlite3_close(db);
        return rows;
    }
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, type, value FROM settings", -1, &statement, nullptr) ==
        SQLITE_OK) {
        while (sqlite3_step(statement) == SQLITE_ROW) {
            auto text = [&](int column) {
                // SQLite's text lasts just until the next step, so it is copied into a string. The
                // columns must not be NULL, since a string cannot be built from a null pointer.
                return std::string(reinterpret_cast<const char*>(sqlite3_column_text(statement, column)));
            };
            rows[text(0)] = {text(1), text(2)};
        }
    } else {
        ADD_FAILURE() << sqlite3_errmsg(db);
    }
    // The statement goes before the connection, because sqlite3_close refuses while one is still
    // open.
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return rows;
}

int RunGame(const std::string& dataDir) {
    return RunGameProgram("--headless --frames 60 --data-dir '" + dataDir + "'", ProgramOutput::OutputOnly)
        .status;
}

} // namespace

TEST(FirstStart, WritesEveryDefaultOnceAndASecondStartChangesNothing) {
    TempFolder temp("floppy-e2e");
    ASSERT_FALSE(temp.path().empty());
    const std::string& dataDir = temp.path();

    ASSERT_EQ(RunGame(dataDir), 0);
    auto first = ReadStore(dataDir + "/settings.sqlite");
    // 10 counts and switches, 35 unlock flags, the tour and its finished flag, 14 tournament keys, the
    // counter, the ads consent (none until asked) and the main menu's cross-promotion offer.
    EXPECT_EQ(first.size(), 64u);
    // Indexing a missing key adds an empty pair to the map. The comparison then fails, and the
    // size was checked earlier so that it counts just the stored rows.
    EXPECT_EQ(first["AdsConsent"], (std::pair<std::string, std::string>{"int", "0"}));
    EXPECT_EQ(first["playerName"], (std::pair<std::string, std::string>{"string", "Me"}));
    EXPECT_EQ(first["currentTour"].second.size(), 912u);
    EXPECT_EQ(first["currentTournamentName"].second, "NEW YORK CITY");
    EXPECT_EQ(first["characterUnlockedStatuses_0"], (std::pair<std::string, std::string>{"int", "1"}));
    EXPECT_EQ(first["hoopUnlockedStatuses_11"], (std::pair<std::string, std::string>{"int", "0"}));
    EXPECT_EQ(first["petUnlockedStatuses_2"], (std::pair<std::string, std::string>{"int", "1"}));
    EXPECT_EQ(first["diamond5xRateCurrentValue"], (std::pair<std::string, std::string>{"int", "1"}));
    // The round is drawn at random, so any of the three values passes.
    const std::string petRound = first["currentTournamentAIPetInRound"].second;
    EXPECT_TRUE(petRound == "1" || petRound == "2" || petRound == "3") << petRound;
    for (const char* absent : {"currentPlayerSkin", "currentHoop", "currentPet"}) {
        // Uses count() because indexing would insert these keys into the map and break the
        // comparison with the second run.
        EXPECT_EQ(first.count(absent), 0u) << absent;
    }

    ASSERT_EQ(RunGame(dataDir), 0);
    EXPECT_EQ(ReadStore(dataDir + "/settings.sqlite"), first);
}
