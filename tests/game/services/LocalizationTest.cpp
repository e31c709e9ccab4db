/*
 * Writes small CSV string tables into the test's folder, loads them through Localization::Init and
 * checks lookups, line breaks and placeholders; one test reads the game's own table instead. Load
 * points the static resource root at the test's folder, and the fixture puts the old root back at
 * the end so later tests find the real files. RemoveBetween needs no table and is tested by
 * itself.
 */
#include "game/services/Localization.h"
#include "tests/support/TestWorld.h"

#include "engine/core/Resources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

// A string table of the test's own, loaded for as long as the fixture lives.
class LocalizationTest : public ::testing::Test {
protected:
    void Load(const std::string& table) {
        std::filesystem::create_directories(world.dataDir() + "/resources/CSVs");
        // The stream is a temporary that closes at the end of this statement, so the table is
        // completely written before Init reads it.
        std::ofstream(world.dataDir() + "/resources/CSVs/AllStrings-EN.csv") << table;
        engine::Resources::SetRoot(world.dataDir() + "/resources");
        Localization::Init();
    }
    ~LocalizationTest() override { engine::Resources::SetRoot(previousRoot); }

    TestWorld world;
    // Remembered when the fixture is built, before Load can change the root.
    std::string previousRoot = engine::Resources::root();
};

} // namespace

TEST_F(LocalizationTest, TextsComeWithLineBreaksAndFilledPlaceholders) {
    Load("Key,Text\r\n"
         "BREAK,A##B\r\n"
         "TWO,[n] of [m]\r\n"
         "SAME,[n] and [n] again\r\n"
         "QUOTED,\"Hello, [who]!\"\r\n"
         ",Nobody's text\r\n"
         "EMPTY,\r\n"
         "BREAK,second text\r\n");
    EXPECT_TRUE(Localization::GetInitCalled());
    EXPECT_EQ(Localization::GetText("BREAK"), "A\nB") << "a key that comes twice keeps its first text";
    EXPECT_TRUE(world.log().Contains("BREAK comes twice"));
    EXPECT_EQ(Localization::GetText("Key"), "Text") << "the first row is an entry like any other";
    EXPECT_EQ(Localization::GetText("MISSING"), "");
    EXPECT_EQ(Localization::GetText(""), "") << "a row with an empty key adds nothing";
    EXPECT_EQ(Localization::GetText("EMPTY"), "");
    EXPECT_EQ(Localization::GetText("TWO", {"2", "3"}), "2 of 3");
    // Arguments go to placeholder names, not to places: both [n] take the first argument and the 9
    // is left over.
    EXPECT_EQ(Localization::GetText("SAME", {"1", "9"}), "1 and 1 again");
    EXPECT_EQ(Localization::GetText("QUOTED", {"you"}), "Hello, you!");
    EXPECT_EQ(Localization::GetText("MISSING", {"x"}), "");
    EXPECT_EQ(Localization::GetText("TWO", {"2"}), "2 of [m]") << "a placeholder without an argument stays";
}

TEST_F(LocalizationTest, InitReplacesTheTableLoadedBefore) {
    Load("OLD,old text");
    Load("NEW,new text");
    // OLD is gone after the second Init, so tables are replaced and not merged.
    EXPECT_EQ(Localization::GetText("OLD"), "");
    EXPECT_EQ(Localization::GetText("NEW"), "new text");
}

TEST_F(LocalizationTest, TheGamesTableHoldsTheHudText) {
    // Load is not called here, so the resource root still leads to the game's table.
    Localization::Init();
    EXPECT_FALSE(Localization::GetText("HUD_EvadeCopsText").empty());
}

// Removal runs from a begin mark to the nearest end mark: in "a[b[c]d]e" the stretch "[b[c]" goes
// and "ad]e" stays. With equal marks, "a|b|c|d" loses "|b|", and the last bar stays for want of a
// partner.
TEST(Localization, RemoveBetweenDropsEachShortestStretchWithinALine) {
    const struct {
        const char* text;
        char begin;
        char end;
        const char* expected;
    } cases[] = {
        {"a[b]c[d]e", '[', ']', "ace"},
        {"a[b[c]d]e", '[', ']', "ad]e"},
        {"a{b\n}c{d}", '{', '}', "a{b\n}c"},
        {"no marks", '[', ']', "no marks"},
        {"<color=red>Hi</color>", '<', '>', "Hi"},
        {"a|b|c|d", '|', '|', "ac|d"},
        {"open [only", '[', ']', "open [only"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Localization::RemoveBetween(c.text, c.begin, c.end), c.expected) << c.text;
    }
}
