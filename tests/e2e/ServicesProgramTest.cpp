/*
 * Runs the built game as a separate process and judges it from outside, by its exit status, its
 * captured output and the files it leaves in a data folder. The fixture gives each test its own
 * temporary folder and passes it as --data-dir, so a second run within one test meets what the
 * first one left there. Most tests let RunGameProgram take the program to its end. The test of a
 * link sent to a running game forks a child itself, because two processes must be alive at once
 * and meet through a socket in the shared folder.
 */
#include "tests/support/AnalyticsFiles.h"
#include "tests/support/FakeNotificationService.h"
#include "tests/support/ProgramRunner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <functional>
#include <iterator>
#include <thread>
#include <sys/wait.h>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class ServicesProgram : public ::testing::Test {
protected:
    ProgramRun Run(const std::string& arguments, const std::string& environment = "") {
        // The folder is put in single quotes, and callers quote arguments holding characters such
        // as ? or # in the same way, so that they arrive whole.
        return RunGameProgram(arguments + " --data-dir '" + folder + "'", ProgramOutput::OutputAndLog,
                              environment);
    }

    TempFolder temp{"floppy-services"};
    // Bound to what temp.path() returns, so temp must stay declared above it: members are
    // initialised in the order of their declaration.
    const std::string& folder = temp.path();
};

bool Has(const std::string& output, const std::string& text) {
    return output.find(text) != std::string::npos;
}

std::string ReadAll(const std::string& path) {
    // A file that cannot be opened reads as an empty string, so this can be polled before the log
    // exists.
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Waits up to ten seconds of wall time for a condition that another process brings about.
bool Eventually(const std::function<bool()>& condition) {
    for (int i = 0; i < 200; ++i) {
        // Tested before the first sleep, so a condition that already holds costs no wait.
        if (condition()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

} // namespace

TEST_F(ServicesProgram, AHeadlessMatchWritesTheSameEventsToBothAnalyticsFiles) {
    ProgramRun run = Run("--headless --match --autoplay --seed 3");
    ASSERT_EQ(run.status, 0) << run.output;
    std::vector<std::string> engineEvents = ReadAnalyticsEvents(folder + "/analytics/engine.jsonl");
    std::vector<std::string> serviceEvents = ReadAnalyticsEvents(folder + "/analytics/service.jsonl");
    // The launch and the result are two events at least. This has to be an ASSERT, as front() and
    // back() on an empty vector are undefined.
    ASSERT_GE(engineEvents.size(), 2u) << run.output;
    EXPECT_EQ(engineEvents.front(), R"("event":"AppLaunch","params":{})");
    // The result is taken from the program's own output, so the test does not depend on which way
    // seed 3 falls.
    std::string result = Has(run.output, "result: Lost") ? "Round1_Lost" : "Round1_Won";
    EXPECT_EQ(engineEvents.back(), R"("event":")" + result + R"(","params":{})");
    // Compares the whole lists, so a missing, extra or reordered event in either file fails.
    EXPECT_EQ(serviceEvents, engineEvents);
}

TEST_F(ServicesProgram, NoAnalyticsWritesNothing) {
    ProgramRun run = Run("--headless --match --autoplay --seed 3 --no-analytics");
    ASSERT_EQ(run.status, 0) << run.output;
    // Not even the folder may be made; an empty file in it would fail too.
    EXPECT_FALSE(fs::exists(folder + "/analytics"));
    EXPECT_TRUE(Has(run.output, "analytics event: AppLaunch")) << "the game still reports to its log";
}

TEST_F(ServicesProgram, ALinkFromTheCommandLineOrTheDesktopReachesTheDeepLinkHandler) {
    struct Case {
        const char* arguments;
        const char* link;
    };
    const Case cases[] = {
        {"--link 'https://floppyhoops.example/play?city=2'", "https://floppyhoops.example/play?city=2"},
        {"'floppyhoops:tour#paris'", "floppyhoops:tour#paris"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        ProgramRun run = Run(std::string("--headless --frames 30 ") + c.arguments);
        ASSERT_EQ(run.status, 0) << run.output;
        EXPECT_TRUE(Has(run.output, std::string(" Original String : ") + c.link)) << run.output;
        EXPECT_TRUE(Has(run.output, std::string("---------------------- DEEP LINK RECIEVED : ") + c.link));
    }
    // A bare argument that is not a link is a usage error: status 2 and a pointer to --help.
    ProgramRun stray = Run("--headless --frames 1 somefile.txt");
    EXPECT_EQ(stray.status, 2);
    EXPECT_TRUE(Has(stray.output, "--help")) << stray.output;
}

TEST_F(ServicesProgram, AnUnknownSceneListsTheScenesThereAre) {
    ProgramRun run = Run("--headless --frames 1 --scene Nowhere");
    EXPECT_EQ(run.status, 2);
    // The text runs on into the first name, so Boot has to head the list; Main may stand anywhere
    // after it.
    EXPECT_TRUE(Has(run.output, "there is no scene called Nowhere; the scenes are: Boot")) << run.output;
    EXPECT_TRUE(Has(run.output, " Main")) << run.output;
}

TEST_F(ServicesProgram, TheReminderTestWithoutADesktopSaysWhyAndFails) {
    // Removing the bus address is not enough, since a D-Bus client can fall back to a socket in
    // XDG_RUNTIME_DIR; that is pointed at a folder that does not exist.
    ProgramRun run = Run("--notify-test", "env -u DBUS_SESSION_BUS_ADDRESS XDG_RUNTIME_DIR=/nonexistent");
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(Has(run.output, "the reminder was not shown: there is no session D-Bus")) << run.output;
}

// The program opens the notification library only for this, and reaches the desktop through it.
TEST_F(ServicesProgram, TheReminderTestShowsTheReminderOnTheDesktop) {
    FakeNotificationService desktop;
    ASSERT_TRUE(desktop.running()) << desktop.error();
    ProgramRun run = Run("--notify-test");
    EXPECT_EQ(run.status, 0) << run.output;
    auto shown = desktop.shown();
    ASSERT_EQ(shown.size(), 1u) << run.output;
    EXPECT_EQ(shown[0].appName, "Floppy Hoops");
    EXPECT_EQ(shown[0].summary, "Keep on dunking!");
    EXPECT_EQ(shown[0].body, "Don\u2019t let the brothers down. Come back and dunk them again!");
}

TEST_F(ServicesProgram, EachLaunchLeavesOneReminderTwoDaysAhead) {
    // Both launches use the same data folder, so a reminder added by each launch would leave two
    // lines instead of one.
    for (int launch = 0; launch < 2; ++launch) {
        ASSERT_EQ(Run("--headless --frames 5").status, 0);
    }
    std::ifstream in(folder + "/notifications.tsv");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    ASSERT_EQ(lines.size(), 1u);
    // rfind with position 0 can match only at the start, which makes it a "starts with" test on
    // the first field.
    EXPECT_EQ(lines[0].rfind("1\t", 0), 0u) << lines[0];
    EXPECT_TRUE(Has(lines[0], "\tKeep on dunking!\tDon\u2019t let the brothers down.")) << lines[0];
}

TEST_F(ServicesProgram, ALinkClickedWhileTheGameRunsIsHandedToTheRunningGame) {
    // Forked by hand because this game has to stay alive while Run starts a second one against the
    // same folder.
    pid_t running = fork();
    ASSERT_GE(running, 0);
    if (running == 0) {
        setenv("ALSOFT_DRIVERS", "null", 1);
        freopen("/dev/null", "w", stdout);
        freopen("/dev/null", "w", stderr);
        std::string program = std::string(FLOPPY_BINARY_DIR) + "/floppy-hoops";
        // The frame count is far too high to be reached here, so the game ends by the signal
        // below. The argument list needs a null pointer of type char* at its end, hence the cast.
        execl(program.c_str(), program.c_str(), "--headless", "--frames", "100000000", "--data-dir",
              folder.c_str(), static_cast<char*>(nullptr));
        // Reached only when execl fails. _exit keeps the child from running the exit handlers it
        // inherited from the test process.
        _exit(127);
    }
    // The socket file is the sign that the first game can take links; started earlier, the second
    // run could find nobody to hand its link to.
    bool listening = Eventually([&] { return fs::exists(folder + "/links.sock"); });
    ProgramRun second = listening ? Run("--headless --frames 1 'floppyhoops:tour#paris'") : ProgramRun{};
    bool received =
        listening && Eventually([&] {
            return Has(ReadAll(folder + "/floppy-hoops.log"), "DEEP LINK RECIEVED : floppyhoops:tour#paris");
        });
    // Nothing is asserted between the fork and waitpid: an ASSERT returns from the test at once
    // and would leave the child running. The findings are kept in variables and judged afterwards.
    kill(running, SIGTERM);
    int status = 0;
    waitpid(running, &status, 0);

    ASSERT_TRUE(listening) << "the running game opened no socket for links";
    EXPECT_EQ(second.status, 0) << second.output;
    EXPECT_TRUE(Has(second.output, "the running game takes the link")) << second.output;
    EXPECT_TRUE(received);
    // A process killed by an unhandled SIGTERM does not count as exited, so WIFEXITED with status
    // 0 shows that the game caught the signal and ended by itself.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the running game stops cleanly";
    EXPECT_FALSE(fs::exists(folder + "/links.sock"));
}
