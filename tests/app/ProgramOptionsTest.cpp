/*
 * Checks how a command line is read, without starting the game. Parse builds an argument array
 * like the one main receives and returns the parser's result: options, an optional exit status,
 * and texts for output and error. One test runs a table of lines that run on, stop or are refused;
 * the other checks that naming folders does not create them.
 */
#include "app/ProgramOptions.h"

#include "tests/support/ProgramRunner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The command line "floppy-hoops <arguments>", split at spaces.
ProgramCommandLine Parse(const std::string& arguments) {
    std::vector<std::string> words{"floppy-hoops"};
    std::istringstream split(arguments);
    for (std::string word; split >> word;) {
        words.push_back(word);
    }
    // Filled only once words has stopped growing, since a reallocation would leave these pointers
    // dangling.
    std::vector<const char*> argv;
    for (const std::string& word : words) {
        argv.push_back(word.c_str());
    }
    // The array given to main ends in a null pointer that argc does not count, which is why the
    // count below comes from words.
    argv.push_back(nullptr);
    return ParseProgramOptions(static_cast<int>(words.size()), argv.data());
}

} // namespace

TEST(ProgramOptions, ACommandLineRunsStopsOrIsRefusedWithItsReason) {
    struct Case {
        const char* arguments;
        // Empty when the program should go on and run.
        std::optional<int> exitStatus;
        // Found in the error for a refused line, in the output for one that stops.
        const char* text;
        // Called only for lines that run on, so the others can leave it null.
        std::function<bool(const ProgramOptions&)> asked;
    };
    const Case cases[] = {
        {"--monkey 30", std::nullopt, "", [](const ProgramOptions& o) { return o.monkey == 30.0; }},
        {"--monkey nan", BAD_COMMAND_LINE_STATUS, "nan is not a number", nullptr},
        {"--monkey -nan", BAD_COMMAND_LINE_STATUS, "is not a number", nullptr},
        {"--size 800x600", std::nullopt, "",
         [](const ProgramOptions& o) { return o.width == 800 && o.height == 600; }},
        {"--size 89x600", BAD_COMMAND_LINE_STATUS, "--size wants WxH", nullptr},
        {"floppyhoops:play", std::nullopt, "",
         [](const ProgramOptions& o) { return o.link == "floppyhoops:play"; }},
        {"--link floppyhoops:a floppyhoops:b", BAD_COMMAND_LINE_STATUS, "already given with --link", nullptr},
        {"play", BAD_COMMAND_LINE_STATUS, "play is not an option", nullptr},
        {"--city 10", BAD_COMMAND_LINE_STATUS, "--city", nullptr},
        {"--version", 0, "Floppy Hoops ", nullptr},
        {"--help", 0, "--monkey FLOAT:POSITIVE", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        ProgramCommandLine line = Parse(c.arguments);
        EXPECT_EQ(line.exitStatus, c.exitStatus);
        // Three outcomes: a line that runs on prints nothing, one that stops with 0 writes only to
        // output, and a refused one writes only to error and points to --help.
        if (!c.exitStatus) {
            EXPECT_TRUE(line.output.empty() && line.error.empty()) << line.output << line.error;
            EXPECT_TRUE(c.asked(line.options));
        } else if (*c.exitStatus == 0) {
            EXPECT_NE(line.output.find(c.text), std::string::npos) << line.output;
            EXPECT_EQ(line.error, "");
        } else {
            EXPECT_NE(line.error.find(c.text), std::string::npos) << line.error;
            EXPECT_NE(line.error.find("Run with --help"), std::string::npos) << line.error;
            EXPECT_EQ(line.output, "");
        }
    }
}

TEST(ProgramOptions, ReadingTheCommandLineMakesNoFolder) {
    TempFolder temp{"floppy-options"};
    const std::string data = temp.path() + "/data";
    const std::string shots = temp.path() + "/shots";
    const std::string sounds = temp.path() + "/sounds";
    // Parse splits at spaces, so the temporary path must not contain one.
    ProgramCommandLine line =
        Parse("--data-dir " + data + " --shots " + shots + " --export-sounds " + sounds + " --autoplay");
    ASSERT_FALSE(line.exitStatus) << line.error;
    EXPECT_EQ(line.options.dataDir, data);
    EXPECT_EQ(line.options.shots, shots);
    EXPECT_EQ(line.options.exportSounds, sounds);
    // The three folders would all lie directly under temp, so a single one made while parsing
    // fails this.
    EXPECT_TRUE(std::filesystem::is_empty(temp.path()));
}
