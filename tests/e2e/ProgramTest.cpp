#include <gtest/gtest.h>
#include <sqlite3.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {

struct GameRun {
    int status;
    std::string output;
};

GameRun RunGame(const std::string& arguments) {
    std::string command = std::string(FLOPPY_BINARY_DIR) + "/floppy-hoops " + arguments + " 2>&1";
    GameRun run{-1, {}};
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        return run;
    }
    std::array<char, 4096> buffer{};
    while (fgets(buffer.data(), buffer.size(), pipe)) {
        run.output += buffer.data();
    }
    int raw = pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

class Program : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "floppy-program-XXXXXX").string();
        folder = mkdtemp(pattern.data());
    }
    void TearDown() override { fs::remove_all(folder); }
    std::string folder;
};

} // namespace

TEST_F(Program, ExitStatusesForVersionAGoodRunAndABadCommandLine) {
    GameRun version = RunGame("--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_NE(version.output.find("Floppy Hoops"), std::string::npos);

    struct Case {
        const char* arguments;
        const char* message;
    };
    const Case bad[] = {{"--bogus", "--help"}, {"--size 12", "WxH"}, {"--frames -3", "--help"}};
    for (const Case& c : bad) {
        SCOPED_TRACE(c.arguments);
        GameRun run = RunGame(std::string(c.arguments) + " --headless --data-dir " + folder);
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
    }
}

TEST_F(Program, AHeadlessRunLeavesTheStoreWithItsSchema) {
    GameRun run = RunGame("--headless --frames 120 --seed 5 --data-dir " + folder);
    ASSERT_EQ(run.status, 0) << run.output;
    std::string path = folder + "/settings.sqlite";
    ASSERT_TRUE(fs::exists(path));
    EXPECT_TRUE(fs::exists(folder + "/floppy-hoops.log"));
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "SELECT sql FROM sqlite_master WHERE name='settings'", -1, &s, nullptr);
    ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)),
                 "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL CHECK(type IN "
                 "('int','float','string')), value NOT NULL)");
    sqlite3_finalize(s);
    sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &s, nullptr);
    ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(s, 0), 1);
    sqlite3_finalize(s);
    sqlite3_close(db);
}
