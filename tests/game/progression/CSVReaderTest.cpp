#include "game/progression/CSVReader.h"
#include "tests/support/TestWorld.h"

#include "engine/core/GameObject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct LineCase {
    const char* label;
    std::string line;
    std::vector<std::string> cells;
};

} // namespace

TEST(CSVReader, SplitCsvLineFollowsTheCellRules) {
    const LineCase cases[] = {
        {"plain cells", "a,b,c", {"a", "b", "c"}},
        {"an empty cell between two", "a,,b", {"a", "", "b"}},
        {"an empty cell first", ",a", {"", "a"}},
        {"a comma at the end adds no cell", "a,", {"a"}},
        {"a blank line has no cells", "", {}},
        {"a carriage return gives an empty cell", "abc\r", {"abc", ""}},
        {"matching goes on one character after the carriage return", "a\rb,c", {"a", "", "b", "c"}},
        {"a quoted cell keeps its comma", "\"x,y\",z", {"x,y", "z"}},
        {"doubled quotes stay doubled in the line", "\"say \"\"hi\"\"\",b", {"say \"\"hi\"\"", "b"}},
        {"two quotes alone are a plain cell", "\"\"", {"\"\""}},
        {"an unclosed quote is plain text", "\"abc,d", {"\"abc", "d"}},
        {"a quote inside a plain cell", "ab\"c,d", {"ab\"c", "d"}},
        {"a quoted cell ends at its first lone quote", "\"a\"b\",c", {"a", "b\"", "c"}},
        {"an unclosed quoted cell steps back to its last doubled quote", "\"a\"\"b", {"a", "\"b"}},
        {"quoted text may hold a carriage return", "\"a\rb\"\r", {"a\rb", ""}},
        {"spaces belong to the cell", " a , b ", {" a ", " b "}},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(CSVReader::SplitCsvLine(c.line), c.cells);
    }
}

TEST(CSVReader, GridHasASpareColumnAndRowAndKeepsMissingCellsApartFromEmptyOnes) {
    CsvGrid grid = CSVReader::SplitCsvGrid("a,b,c\n\n\"q\"\"uote\",\r\n,x");
    // Three data columns plus the spare one; four lines plus the spare row.
    ASSERT_EQ(grid.size(), 4u);
    ASSERT_EQ(grid[0].size(), 5u);
    EXPECT_EQ(grid[2][0], "c");
    EXPECT_FALSE(grid[0][1].has_value()) << "a blank line leaves its row missing";
    EXPECT_EQ(grid[0][2], "q\"uote") << "doubled quotes collapse in the grid";
    EXPECT_EQ(grid[1][2], "") << "the carriage return's cell is empty, not missing";
    EXPECT_FALSE(grid[2][2].has_value());
    EXPECT_EQ(grid[0][3], "");
    EXPECT_EQ(grid[1][3], "x");
    for (std::size_t y = 0; y < grid[0].size(); ++y) {
        EXPECT_FALSE(grid[3][y].has_value()) << "spare column, row " << y;
    }
    for (std::size_t x = 0; x < grid.size(); ++x) {
        EXPECT_FALSE(grid[x][4].has_value()) << "spare row, column " << x;
    }
}

TEST(CSVReader, ATwoQuoteCellEndsUpAsOneQuote) {
    CsvGrid grid = CSVReader::SplitCsvGrid("\"\",b");
    EXPECT_EQ(grid[0][0], "\"");
    EXPECT_EQ(grid[1][0], "b");
}

TEST(CSVReader, DebugOutputWritesEveryDataCellFollowedByABar) {
    TestWorld world;
    CSVReader::DebugOutputGrid(CSVReader::SplitCsvGrid("a,b\nc"));
    EXPECT_TRUE(world.log().Contains("a|b|\nc||\n"));
}

TEST(CSVReader, TheComponentLogsItsResourceSizeAndGrid) {
    TestWorld world;
    engine::GameObject::Create("Reader")->AddComponent<CSVReader>()->csvFile = "CSVs/AllStrings-EN";
    world.Step();
    EXPECT_TRUE(world.log().Contains("size = 3,"));
    EXPECT_TRUE(world.log().Contains("HUD_EvadeCopsText|"));
}
