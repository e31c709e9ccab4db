/*
 * Checks how colour tags are removed or turned into terminal escapes, and which form of a message
 * reaches the log file and which a LogCapture. The first test runs a table of inputs through both
 * conversions. The second logs to a temporary file, closes it and reads the lines back.
 */
#include "engine/core/Log.h"
#include "tests/support/ProgramRunner.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <string>
#include <vector>

TEST(Log, ColourTagsBecomeTerminalColoursOrGo) {
    struct Case {
        const char* logged;
        const char* stripped;
        const char* terminal;
    };
    // Closing an inner colour brings back the outer one, so red is sent again after b, and a tag
    // left open is reset at the end of the text. An unknown colour name or a lone closing tag
    // stays as plain text in both forms.
    const Case cases[] = {
        {"<color=yellow>ResetTournament</color>", "ResetTournament",
         "\x1b[38;2;255;255;0mResetTournament\x1b[0m"},
        {"<color=yellow>Tournament Status : </color>NotStarted", "Tournament Status : NotStarted",
         "\x1b[38;2;255;255;0mTournament Status : \x1b[0mNotStarted"},
        {"<color=#FF8A30>12</color> baskets", "12 baskets", "\x1b[38;2;255;138;48m12\x1b[0m baskets"},
        {"<color=red>a<color=blue>b</color>c</color>", "abc",
         "\x1b[38;2;255;0;0ma\x1b[38;2;0;0;255mb\x1b[38;2;255;0;0mc\x1b[0m"},
        {"<color=red>left open", "left open", "\x1b[38;2;255;0;0mleft open\x1b[0m"},
        {"<color=nope>kept</color>", "<color=nope>kept</color>", "<color=nope>kept</color>"},
        {"a < b and </color> alone", "a < b and </color> alone", "a < b and </color> alone"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logged);
        EXPECT_EQ(engine::Log::StripColorTags(c.logged), c.stripped);
        EXPECT_EQ(engine::Log::ColorTagsToTerminal(c.logged), c.terminal);
    }
}

TEST(Log, TheFileGetsTimeStampedLinesWithoutColourTagsAndCapturesKeepThem) {
    TempFolder temp;
    std::string path = temp.path() + "/floppy-hoops.log";
    engine::LogCapture capture;
    ASSERT_TRUE(engine::Log::OpenFile(path));
    engine::Log::Message("<color=yellow>ResetTournament</color>");
    engine::Log::Warning("Sound : Boing not found.");
    // Closed before reading, so that both lines are in the file.
    engine::Log::CloseFile();

    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    ASSERT_EQ(lines.size(), 2u);
    // Group 1 is whatever follows the stamp, which lets the text be compared without knowing the
    // time.
    const std::regex stamp(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} (.*)$)");
    std::smatch match;
    ASSERT_TRUE(std::regex_match(lines[0], match, stamp)) << lines[0];
    EXPECT_EQ(match[1].str(), "ResetTournament");
    ASSERT_TRUE(std::regex_match(lines[1], match, stamp)) << lines[1];
    EXPECT_EQ(match[1].str(), "warning: Sound : Boing not found.");
    EXPECT_TRUE(capture.Contains("<color=yellow>ResetTournament</color>"));
}
