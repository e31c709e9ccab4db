#include "tests/support/AnalyticsFiles.h"
#include "tests/support/ProgramRunner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class ServicesProgram : public ::testing::Test {
protected:
    ProgramRun Run(const std::string& arguments, const std::string& environment = "") {
        return RunGameProgram(arguments + " --data-dir '" + folder + "'", ProgramOutput::OutputAndLog,
                              environment);
    }

    TempFolder temp{"floppy-services"};
    const std::string& folder = temp.path();
};

bool Has(const std::string& output, const std::string& text) {
    return output.find(text) != std::string::npos;
}

} // namespace

TEST_F(ServicesProgram, AHeadlessMatchWritesTheSameEventsToBothAnalyticsFiles) {
    ProgramRun run = Run("--headless --match --autoplay --seed 3");
    ASSERT_EQ(run.status, 0) << run.output;
    std::vector<std::string> engineEvents = ReadAnalyticsEvents(folder + "/analytics/engine.jsonl");
    std::vector<std::string> serviceEvents = ReadAnalyticsEvents(folder + "/analytics/service.jsonl");
    ASSERT_GE(engineEvents.size(), 2u) << run.output;
    EXPECT_EQ(engineEvents.front(), R"("event":"AppLaunch","params":{})");
    std::string result = Has(run.output, "result: Lost") ? "Round1_Lost" : "Round1_Won";
    EXPECT_EQ(engineEvents.back(), R"("event":")" + result + R"(","params":{})");
    EXPECT_EQ(serviceEvents, engineEvents);
}

TEST_F(ServicesProgram, NoAnalyticsWritesNothing) {
    ProgramRun run = Run("--headless --match --autoplay --seed 3 --no-analytics");
    ASSERT_EQ(run.status, 0) << run.output;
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
    ProgramRun stray = Run("--headless --frames 1 somefile.txt");
    EXPECT_EQ(stray.status, 2);
    EXPECT_TRUE(Has(stray.output, "--help")) << stray.output;
}

TEST_F(ServicesProgram, AnUnknownSceneListsTheScenesThereAre) {
    ProgramRun run = Run("--headless --frames 1 --scene Nowhere");
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(Has(run.output, "there is no scene called Nowhere; the scenes are: Boot")) << run.output;
    EXPECT_TRUE(Has(run.output, " Main")) << run.output;
}

TEST_F(ServicesProgram, TheReminderTestWithoutADesktopSaysWhyAndFails) {
    ProgramRun run = Run("--notify-test", "env -u DBUS_SESSION_BUS_ADDRESS XDG_RUNTIME_DIR=/nonexistent");
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(Has(run.output, "the reminder was not shown: there is no session D-Bus")) << run.output;
}

TEST_F(ServicesProgram, EachLaunchLeavesOneReminderTwoDaysAhead) {
    for (int launch = 0; launch < 2; ++launch) {
        ASSERT_EQ(Run("--headless --frames 5").status, 0);
    }
    std::ifstream in(folder + "/notifications.tsv");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("1\t", 0), 0u) << lines[0];
    EXPECT_TRUE(Has(lines[0], "\tKeep on dunking!\tDon\u2019t let the brothers down.")) << lines[0];
}
