/*
 * Creates the tuning component in a test world, steps the world so that it loads its values, and
 * then checks the name list, the prices and the random draws. The name list is read from the
 * engine's resource root, so tests that need their own list point that root at a temporary folder
 * before the component starts. Tests that replace a field do so either before the step, to see it
 * overwritten, or after it, to control what is drawn.
 */
#include "game/progression/GameTuningValues.h"
#include "tests/support/TestWorld.h"

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

namespace {

GameTuningValues* StartTuningValues(TestWorld& world) {
    // Needs a live TestWorld, and a ResourceFolder if the test uses one, because the step is what
    // loads the values.
    auto* values = engine::GameObject::Create("GameTuningValues")->AddComponent<GameTuningValues>();
    world.Step();
    return values;
}

// Points the resources at a folder of the test's own for as long as it lives.
class ResourceFolder {
public:
    // The old root is read in the initialiser list, before SetRoot replaces it. The CSVs folder
    // must exist first, since an ofstream does not create directories.
    explicit ResourceFolder(const std::string& folder) : previous(engine::Resources::root()), folder(folder) {
        std::filesystem::create_directories(folder + "/CSVs");
        engine::Resources::SetRoot(folder);
    }
    // Tests declare this object after the TestWorld, so the root is put back before the world is
    // destroyed.
    ~ResourceFolder() { engine::Resources::SetRoot(previous); }
    void Write(const std::string& path, const std::string& text) const {
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the component reads it.
        std::ofstream(folder + "/" + path) << text;
    }

private:
    std::string previous;
    std::string folder;
};

} // namespace

TEST(GameTuningValues, ReadsEveryNonBlankFirstColumnOfTheNameList) {
    TestWorld world;
    ResourceFolder resources(world.dataDir() + "/resources");
    // Of six lines, the blank one and the one starting with a comma give no name. The heading
    // counts as a name, the quoted comma does not split, and Zed needs no line ending.
    resources.Write("CSVs/AINames.csv", "Name\r\nAce,ignored\r\n\r\n\"Big, Bold\"\r\n,NoFirstColumn\r\nZed");
    GameTuningValues* values = StartTuningValues(world);
    // Each CR LF line's carriage return makes an empty cell after the name, never part of it.
    EXPECT_EQ(values->allAINames, (std::vector<std::string>{"Name", "Ace", "Big, Bold", "Zed"}));
}

TEST(GameTuningValues, TheGamesNameListHoldsManyDistinctNames) {
    TestWorld world;
    GameTuningValues* values = StartTuningValues(world);
    ASSERT_GE(values->allAINames.size(), 60u);
    std::set<std::string> distinct(values->allAINames.begin(), values->allAINames.end());
    EXPECT_EQ(distinct.size(), values->allAINames.size());
    EXPECT_EQ(GameTuningValues::instance, values);
}

TEST(GameTuningValues, ThreeRandomNamesAreThreeDifferentEntries) {
    TestWorld world(7);
    GameTuningValues* values = StartTuningValues(world);
    // Set after the step, which would otherwise load the real list over it.
    values->allAINames = {"Ann", "Bob", "Cy"};
    std::set<std::array<std::string, 3>> orders;
    for (int draw = 0; draw < 60; ++draw) {
        std::array<std::string, 3> names = values->GetThreeRandomAINames();
        // Sorting a copy checks that no entry repeats, while the unsorted array keeps the order
        // for the set below.
        std::array<std::string, 3> sorted = names;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, (std::array<std::string, 3>{"Ann", "Bob", "Cy"}));
        orders.insert(names);
    }
    // Three names have six orders; asking for just two keeps the test independent of the exact
    // draws.
    EXPECT_GT(orders.size(), 1u) << "the order is random";
}

TEST(GameTuningValues, AMissingOrShortNameListIsFilledUpWithStandIns) {
    TestWorld world;
    ResourceFolder resources(world.dataDir() + "/resources");
    resources.Write("CSVs/AINames.csv", "Solo\n");
    GameTuningValues* values = StartTuningValues(world);
    EXPECT_EQ(values->allAINames.size(), 3u);
    EXPECT_EQ(values->allAINames[0], "Solo");
    EXPECT_TRUE(world.log().Contains("only 1 AI names"));

    std::filesystem::remove(world.dataDir() + "/resources/CSVs/AINames.csv");
    // The step has already started the component, so Start is called by hand to load again. A size
    // of 3 shows that the second load does not append to the first.
    values->Start();
    EXPECT_EQ(values->allAINames.size(), 3u);
    std::array<std::string, 3> names = values->GetThreeRandomAINames();
    EXPECT_FALSE(names[0].empty() || names[1].empty() || names[2].empty());
}

TEST(GameTuningValues, TrophyDiamondsLieInTheirRanges) {
    TestWorld world(3);
    GameTuningValues* values = StartTuningValues(world);
    // Trophies outside 1 to 3 earn nothing.
    EXPECT_EQ(values->GetTrophyDiamonds(0), 0);
    EXPECT_EQ(values->GetTrophyDiamonds(4), 0);
    const struct {
        int trophy;
        int low;
        int high;
    } ranges[] = {{1, 10, 15}, {2, 20, 25}, {3, 35, 40}};
    for (const auto& r : ranges) {
        std::set<int> seen;
        for (int i = 0; i < 300; ++i) {
            int diamonds = values->GetTrophyDiamonds(r.trophy);
            ASSERT_GE(diamonds, r.low);
            ASSERT_LE(diamonds, r.high);
            seen.insert(diamonds);
        }
        // For trophy 1 this is 15 - 10 + 1 = 6 values. With the bounds asserted above, six
        // distinct draws must be exactly 10 to 15.
        EXPECT_EQ(seen.size(), static_cast<std::size_t>(r.high - r.low + 1)) << "both ends are reached";
    }
}

TEST(GameTuningValues, ValuesAreTheGamesWhateverTheSceneHeld) {
    TestWorld world;
    // StartTuningValues would step too early here: the fields must be altered before the component
    // starts.
    auto* values = engine::GameObject::Create("GameTuningValues")->AddComponent<GameTuningValues>();
    values->diamond5xRate = 99;
    values->hoopPrices = {1};
    world.Step();
    EXPECT_EQ(values->GetDiamond5xRate(), 5);
    EXPECT_EQ(values->GetCharacterPrices().size(), 16u);
    EXPECT_EQ(values->GetHoopPrices(),
              (std::vector<int>{0, 75, 125, 175, 225, 275, 300, 500, 700, 900, 1000, 1675}));
    EXPECT_EQ(values->GetCharacterPrices()[12], 1500);
    EXPECT_EQ(values->GetCustomizationScreenAdCooldown(), 1800);
}
