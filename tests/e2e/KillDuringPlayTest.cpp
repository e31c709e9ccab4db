#include "tests/support/ProgramRunner.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>
#include <random>
#include <string>

namespace {

// Every stored row of the game, read straight from its file; "integrity" holds SQLite's own verdict.
struct StoreReading {
    std::string integrity;
    std::map<std::string, std::string> values;
    long long Int(const std::string& key, long long fallback = 0) const {
        auto found = values.find(key);
        return found == values.end() ? fallback : std::stoll(found->second);
    }
};

StoreReading ReadStore(const std::string& path) {
    StoreReading reading;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        reading.integrity = "cannot open";
        return reading;
    }
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &s, nullptr) == SQLITE_OK &&
        sqlite3_step(s) == SQLITE_ROW) {
        reading.integrity = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    }
    sqlite3_finalize(s);
    if (sqlite3_prepare_v2(db, "SELECT key, value FROM settings", -1, &s, nullptr) == SQLITE_OK) {
        while (sqlite3_step(s) == SQLITE_ROW) {
            const unsigned char* value = sqlite3_column_text(s, 1);
            reading.values[reinterpret_cast<const char*>(sqlite3_column_text(s, 0))] =
                value ? reinterpret_cast<const char*>(value) : "";
        }
    }
    sqlite3_finalize(s);
    sqlite3_close(db);
    return reading;
}

bool IsUnlockFlag(const std::string& key) {
    return key.find("UnlockedStatuses_") != std::string::npos || key == "firstTimeTourFinished";
}

// What only grows: trophies won, tournaments played, the finals counter.
constexpr const char* GROWING[] = {"trophiesWonBronze", "trophiesWonSilver", "trophiesWonGold",
                                   "numTournamentsPlayed"};

} // namespace

// The game is killed at random moments of an unattended tour, a hundred times on one folder. After each kill
// the store is whole, the game starts on it, and nothing it had shown as won or unlocked is gone.
TEST(KillDuringPlay, AHundredKillsLeaveAWholeCoherentStoreEveryTime) {
    TempFolder temp("floppy-kill");
    const std::string store = temp.path() + "/settings.sqlite";
    std::mt19937 random(20261223);
    // From the start-up to the second match: a headless match takes about two seconds.
    std::uniform_int_distribution<int> killAfterMs(200, 2200);
    StoreReading before;
    int progressed = 0;
    for (int kill = 0; kill < 100; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill + 1));
        char killer[64];
        std::snprintf(killer, sizeof killer, "timeout -s KILL %.3f", killAfterMs(random) / 1000.0);
        RunGameProgram("--headless --autoplay --ai-still --mute --no-analytics --tournaments 50 --seed " +
                           std::to_string(kill) + " --data-dir " + temp.path(),
                       ProgramOutput::OutputOnly, killer);

        // A kill before the game's first write (the first one comes at 0.2 s, which a loaded machine may not
        // reach) leaves no store, and so nothing lost.
        bool neverWritten = before.values.empty() && !std::filesystem::exists(store);
        StoreReading killed = neverWritten ? StoreReading{"ok", {}} : ReadStore(store);
        ASSERT_EQ(killed.integrity, "ok");
        for (const auto& [key, value] : before.values) {
            if (IsUnlockFlag(key) && value == "1") {
                EXPECT_EQ(killed.values[key], "1") << key << " was unlocked before the kill";
            }
        }
        for (const char* key : GROWING) {
            EXPECT_GE(killed.Int(key), before.Int(key)) << key;
        }

        // The game starts on what the kill left, and leaves it coherent.
        ProgramRun start =
            RunGameProgram("--headless --mute --no-analytics --frames 2 --data-dir " + temp.path(),
                           ProgramOutput::OutputOnly);
        ASSERT_EQ(start.status, 0) << start.output;
        StoreReading after = ReadStore(store);
        ASSERT_EQ(after.integrity, "ok");
        EXPECT_GE(after.Int("currentDiamonds"), 0);
        long long status = after.Int("currentTournamentStatus");
        EXPECT_TRUE(status >= 0 && status <= 7) << status;
        int wins = 0;
        for (int round = 0; round < 3; ++round) {
            wins += after.Int("currentTournamentWinStatuses_" + std::to_string(round)) == 1;
        }
        EXPECT_EQ(after.Int("currentTournamentNumWins"), wins) << "the tournament's wins and results agree";
        bool moved = false;
        for (const char* key :
             {"currentTournamentStatus", "currentTournamentNumWins", "numTournamentsPlayed",
              "currentDiamonds", "trophiesWonBronze", "trophiesWonSilver", "trophiesWonGold"}) {
            moved = moved || after.Int(key) != before.Int(key);
        }
        progressed += moved;
        before = after;
    }
    EXPECT_GT(progressed, 10) << "the tour went on between the kills";
    std::cout << "kills: 100; the stored tour moved on after " << progressed << " of them\n";
}
