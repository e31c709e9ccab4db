/*
 * Checks the program as its command line shows it: exit statuses, messages, the files it leaves,
 * its start timing and the shared libraries it loads. Each test runs the program once or more
 * through the Program fixture's data folder and then looks at the status, the printed text or the
 * store itself. No test relies on what another one left behind.
 */
#include "tests/support/ProgramRunner.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

// GoogleTest builds a new fixture object for each test, so each gets a fresh folder.
class Program : public ::testing::Test {
protected:
    TempFolder temp{"floppy-program"};
    // Members are initialised in the order they are declared, so temp has to stay above this line.
    const std::string& folder = temp.path();
};

} // namespace

TEST_F(Program, ExitStatusesForVersionAGoodRunAndABadCommandLine) {
    ProgramRun version = RunGameProgram("--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_NE(version.output.find("Floppy Hoops"), std::string::npos);

    struct Case {
        const char* arguments;
        // A piece of text that must appear somewhere in the output, not the whole message: a bad
        // size has to mention the form WxH, the other two have to point to --help.
        const char* message;
    };
    const Case bad[] = {{"--bogus", "--help"}, {"--size 12", "WxH"}, {"--frames -3", "--help"}};
    for (const Case& c : bad) {
        SCOPED_TRACE(c.arguments);
        ProgramRun run = RunGameProgram(std::string(c.arguments) + " --headless --data-dir " + folder);
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
    }
}

TEST_F(Program, AHeadlessRunLeavesTheStoreWithItsSchema) {
    ProgramRun run = RunGameProgram("--headless --frames 120 --seed 5 --data-dir " + folder);
    ASSERT_EQ(run.status, 0) << run.output;
    std::string path = folder + "/settings.sqlite";
    ASSERT_TRUE(fs::exists(path));
    EXPECT_TRUE(fs::exists(folder + "/floppy-hoops.log"));
    sqlite3* db = nullptr;
    // Opened read-only, so the check itself can neither create the store nor change it.
    ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "SELECT sql FROM sqlite_master WHERE name='settings'", -1, &s, nullptr);
    // This also covers a failed prepare: the statement would then be null, and stepping a null
    // statement does not return a row.
    ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
    // SQLite keeps the text of the CREATE statement, so even a change of spacing in the schema
    // fails here. The column's text is only valid until the statement is finalized, which is why
    // the comparison comes first.
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)),
                 "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL CHECK(type IN "
                 "('int','float','string')), value NOT NULL)");
    sqlite3_finalize(s);
    sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &s, nullptr);
    ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
    // SQLite leaves user_version at 0 until something sets it, so 1 shows that the program wrote
    // it.
    EXPECT_EQ(sqlite3_column_int(s, 0), 1);
    sqlite3_finalize(s);
    sqlite3_close(db);
}

// With --frame-stats the program says, as it happens, when the first frame a player can play was drawn:
// once, for the first frame after the boot scene, and not at all when the run ends on the boot frame.
TEST_F(Program, FrameStatsSayWhenTheFirstInteractiveFrameWasDrawn) {
    ProgramRun two = RunGameProgram("--headless --frames 3 --frame-stats --seed 2 --data-dir " + folder,
                                    ProgramOutput::OutputOnly);
    ASSERT_EQ(two.status, 0) << two.output;
    // The offset serves twice more below: the line is parsed from here, and the search for a
    // second one starts one character further on.
    std::size_t at = two.output.find("start-stats: first interactive frame ");
    ASSERT_NE(at, std::string::npos) << two.output;
    double ms = -1.0;
    char scene[32] = {};
    // Both values must be read for the result to be 2. The scene is everything up to the closing
    // bracket, at most 31 characters, which leaves room for the terminating zero in the buffer of
    // 32.
    ASSERT_EQ(std::sscanf(two.output.c_str() + at,
                          "start-stats: first interactive frame %lf ms after launch (%31[^)])", &ms, scene),
              2)
        << two.output;
    EXPECT_GT(ms, 0.0);
    EXPECT_STREQ(scene, "Main");
    EXPECT_EQ(two.output.find("start-stats:", at + 1), std::string::npos) << "said twice";
    EXPECT_LT(at, two.output.find("frame-stats: 3 frames")) << two.output;

    ProgramRun boot = RunGameProgram("--headless --frames 1 --frame-stats --seed 2 --data-dir " + folder,
                                     ProgramOutput::OutputOnly);
    ASSERT_EQ(boot.status, 0) << boot.output;
    EXPECT_EQ(boot.output.find("start-stats:"), std::string::npos) << boot.output;
    EXPECT_NE(boot.output.find("frame-stats: 1 frames"), std::string::npos) << boot.output;
}

// The window, sound and notification libraries are opened when first needed: neither a version check nor
// a headless match needs them, so none of them is loaded, by the program or by another library (the loader
// names every file it loads).
TEST_F(Program, NeitherAVersionCheckNorAHeadlessMatchLoadsTheLibrariesOpenedOnDemand) {
    const std::string runs[] = {"--version",
                                "--headless --match --autoplay --seed 5 --frames 30 --data-dir " + folder};
    for (const std::string& arguments : runs) {
        SCOPED_TRACE(arguments);
        // LD_DEBUG=files makes the glibc loader report on standard error, so this run has to
        // capture the log as well as the output.
        ProgramRun run = RunGameProgram(arguments, ProgramOutput::OutputAndLog, "LD_DEBUG=files");
        ASSERT_EQ(run.status, 0) << run.output;
        // Every run loads the C library, so its name proves that the loader's report was captured.
        // Without this, the checks for absent names below would pass on an empty report.
        ASSERT_NE(run.output.find("file=libc.so.6"), std::string::npos) << "the loader said nothing";
        for (const char* soname : {"libSDL2-2.0.so.0", "libopenal.so.1", "libgio-2.0.so.0", "libX11.so.6"}) {
            EXPECT_EQ(run.output.find(std::string("file=") + soname), std::string::npos) << soname;
        }
    }
}
