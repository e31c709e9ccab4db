#include <gtest/gtest.h>
#include <sqlite3.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {

struct GameRun {
    int status = -1;
    std::string out;
};

// Only the program's standard output: the log goes to standard error.
GameRun RunGame(const std::string& arguments) {
    std::string command = std::string(FLOPPY_BINARY_DIR) + "/floppy-hoops " + arguments + " 2>/dev/null";
    GameRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        return run;
    }
    std::array<char, 4096> buffer{};
    while (fgets(buffer.data(), buffer.size(), pipe)) {
        run.out += buffer.data();
    }
    int raw = pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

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
        std::string pattern = (fs::temp_directory_path() / "floppy-match-XXXXXX").string();
        std::string folder = mkdtemp(pattern.data());
        GameRun run = RunGame("--headless --match --autoplay --mute --seed " + std::to_string(seed) +
                              " --data-dir " + folder);
        EXPECT_EQ(run.status, 0);
        std::smatch found;
        std::regex line(R"(^result: (Won|Lost|Draw) (\d+)-(\d+) time-left (\d+\.\d\d)\n$)");
        ASSERT_TRUE(std::regex_match(run.out, found, line)) << run.out;
        int player = std::stoi(found[2]);
        int ai = std::stoi(found[3]);
        std::string result = found[1];
        EXPECT_EQ(result, player > ai ? "Won" : (player == ai ? "Draw" : "Lost"));
        // A match ends at three baskets or when the time is up.
        EXPECT_TRUE(player == 3 || ai == 3 || std::stod(found[4]) == 0.0) << run.out;

        std::string store = folder + "/settings.sqlite";
        EXPECT_EQ(StoredValue(store, "currentTournamentStatus"), "2");
        EXPECT_EQ(StoredValue(store, "currentTournamentWinStatuses_0"), result == "Lost" ? "-1" : "1");
        fs::remove_all(folder);
    }
}

TEST(MatchProgram, TheSameSeedPlaysTheSameMatch) {
    std::string pattern = (fs::temp_directory_path() / "floppy-match-XXXXXX").string();
    std::string folder = mkdtemp(pattern.data());
    GameRun first = RunGame("--headless --match --autoplay --mute --seed 8 --data-dir " + folder + "/a");
    GameRun second = RunGame("--headless --match --autoplay --mute --seed 8 --data-dir " + folder + "/b");
    EXPECT_EQ(first.status, 0);
    EXPECT_FALSE(first.out.empty());
    EXPECT_EQ(first.out, second.out);
    fs::remove_all(folder);
}
