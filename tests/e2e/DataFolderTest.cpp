/*
 * Runs the real game program in separate processes to check how it guards its data folder.
 * RunningGame starts a game in the background, while RunGameProgram runs one to its end, so a test
 * can overlap the two. The outcome is read from exit statuses, program output, the settings store
 * and the names of files left in the folder.
 */
#include "tests/support/ProgramRunner.h"
#include "tests/support/StoredValue.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A game started in the background; stopped (as a closed window would) when this goes.
class RunningGame {
public:
    // The arguments are taken by value because argv points into these strings, which must live
    // until execv. The program path goes in first as argv[0], and execv needs the closing null
    // pointer.
    explicit RunningGame(std::vector<std::string> arguments) {
        std::string program = std::string(FLOPPY_BINARY_DIR) + "/floppy-hoops";
        arguments.insert(arguments.begin(), program);
        pid = fork();
        if (pid == 0) {
            std::vector<char*> argv;
            for (std::string& a : arguments) {
                argv.push_back(a.data());
            }
            argv.push_back(nullptr);
            std::freopen("/dev/null", "w", stdout);
            std::freopen("/dev/null", "w", stderr);
            execv(program.c_str(), argv.data());
            // Reached when execv fails. The child must leave here, or it would go on running the
            // tests as a second copy; Wait() then reports 127.
            _exit(127);
        }
    }
    ~RunningGame() {
        // The pid check matters because kill with -1 signals every process the user may signal. A
        // status of 0 or more means the game has already been waited for.
        if (pid > 0 && status < 0) {
            Stop();
        }
    }
    /// Asks the game to quit and waits; its exit status.
    int Stop() {
        kill(pid, SIGTERM);
        return Wait();
    }
    int Wait() {
        int raw = 0;
        waitpid(pid, &raw, 0);
        // A game that was ended by a signal has no exit code and yields -1, so a crash cannot pass
        // for a clean 0.
        status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        return status;
    }

private:
    pid_t pid = -1;
    int status = -1;
};

int FilesAside(const std::string& folder) {
    int count = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        // The comparison adds 1 or 0 for each entry directly in the folder; subfolders are not
        // searched.
        count += entry.path().filename().string().find(".damaged-") != std::string::npos;
    }
    return count;
}

} // namespace

TEST(DataFolder, ASecondGameOnAFolderInUseIsRefusedAndTheFirstKeepsItsProgress) {
    TempFolder temp("floppy-folder");
    const std::string store = temp.path() + "/settings.sqlite";
    RunningGame first({"--headless", "--data-dir", temp.path()});
    // The first game is up once it has written its defaults.
    for (int i = 0; i < 200 && StoredValue(store, "playerName").empty(); ++i) {
        // Polls for at most 200 times 50 ms, about 10 seconds plus the reads, and the check after
        // the loop then fails if the name never appeared.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_EQ(StoredValue(store, "playerName"), "Me");
    const std::string tournament = StoredValue(store, "currentTournamentAINames_0");

    ProgramRun second = RunGameProgram("--headless --frames 5 --data-dir " + temp.path());
    // Status 3 is how the program reports a folder in use, as distinct from a normal end, 0.
    EXPECT_EQ(second.status, 3) << second.output;
    EXPECT_NE(second.output.find("One game runs per data folder"), std::string::npos) << second.output;
    EXPECT_NE(second.output.find(temp.path()), std::string::npos) << second.output;

    EXPECT_EQ(first.Stop(), 0);
    EXPECT_EQ(FilesAside(temp.path()), 0);
    // Read after both games have ended, so a store reset by either of them would show here as a
    // different name.
    EXPECT_EQ(StoredValue(store, "currentTournamentAINames_0"), tournament) << "the first game's tournament";
    ProgramRun after = RunGameProgram("--headless --frames 5 --data-dir " + temp.path());
    EXPECT_EQ(after.status, 0) << "the folder is free once the first game has gone\n" << after.output;
}

TEST(DataFolder, TwoGamesStartingAtOnceOnAFreshFolderNeverLoseTheStore) {
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE(round);
        TempFolder temp("floppy-race");
        RunningGame a({"--headless", "--frames", "20", "--data-dir", temp.path()});
        RunningGame b({"--headless", "--frames", "20", "--data-dir", temp.path()});
        // Both games end by themselves after 20 frames, so the order of waiting does not matter.
        int statusA = a.Wait();
        int statusB = b.Wait();
        EXPECT_TRUE(statusA == 0 || statusA == 3) << statusA;
        EXPECT_TRUE(statusB == 0 || statusB == 3) << statusB;
        // Both may return 0 when one finishes before the other reaches the folder, so the test
        // asks for at least one success, not exactly one.
        EXPECT_TRUE(statusA == 0 || statusB == 0) << "one of them runs";
        EXPECT_EQ(FilesAside(temp.path()), 0);
        EXPECT_EQ(StoredValue(temp.path() + "/settings.sqlite", "playerName"), "Me");
    }
}

TEST(DataFolder, AnUnusableLogFileLeavesTheStoreAlone) {
    TempFolder temp("floppy-log");
    ASSERT_EQ(RunGameProgram("--headless --frames 5 --data-dir " + temp.path()).status, 0);
    const std::string store = temp.path() + "/settings.sqlite";
    const std::string name = StoredValue(store, "currentTournamentAINames_1");
    fs::remove(temp.path() + "/floppy-hoops.log");
    // A folder at the log's path makes opening it as a file fail, while the store beside it stays
    // usable.
    fs::create_directory(temp.path() + "/floppy-hoops.log");
    ProgramRun run = RunGameProgram("--headless --frames 5 --data-dir " + temp.path());
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("cannot open the log file"), std::string::npos) << run.output;
    EXPECT_EQ(FilesAside(temp.path()), 0);
    EXPECT_EQ(StoredValue(store, "currentTournamentAINames_1"), name);
}
