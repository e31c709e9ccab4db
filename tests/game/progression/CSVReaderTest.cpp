/*
 * Pins the rules by which CSV text becomes cells, from a single line up to a whole grid and its
 * debug output. Splitting a line keeps doubled quotes as they are; building the grid collapses
 * them and adds one spare column and one spare row. The tests that log need a TestWorld to exist
 * first, since they read the text back from its log.
 */
#include "game/progression/CSVReader.h"
#include "tests/support/TestWorld.h"

#include "engine/core/GameObject.h"

#include <gtest/gtest.h>

#include <optional>

#include <string>
#include <vector>

namespace {

// The label goes into the failure trace, because lines with quotes and carriage returns are hard
// to tell apart in the output.
struct LineCase {
    const char* label;
    std::string line;
    std::vector<std::string> cells;
};

} // namespace

TEST(CSVReader, SplitCsvLineFollowsTheCellRules) {
    // The unclosed cell with a doubled quote shows the fallback: no lone quote closes it, so the
    // first quote of the pair does. That leaves a as the cell and the second quote with b as plain
    // text.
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

namespace {

// Turns the grid's null pointer for a missing cell into an empty optional, so that a missing cell
// and an empty string compare as different.
std::optional<std::string> At(const CsvGrid& grid, std::size_t x, std::size_t y) {
    const std::string* cell = grid.Cell(x, y);
    return cell ? std::optional<std::string>(*cell) : std::nullopt;
}

} // namespace

TEST(CSVReader, GridHasASpareColumnAndRowAndKeepsMissingCellsApartFromEmptyOnes) {
    CsvGrid grid = CSVReader::SplitCsvGrid("a,b,c\n\n\"q\"\"uote\",\r\n,x");
    // Three data columns plus the spare one; four lines plus the spare row.
    ASSERT_EQ(grid.width(), 4u);
    // The text holds three line feeds, which make four lines, the blank one included.
    ASSERT_EQ(grid.height(), 5u);
    EXPECT_EQ(At(grid, 2, 0), "c");
    EXPECT_FALSE(At(grid, 0, 1).has_value()) << "a blank line leaves its row missing";
    EXPECT_EQ(At(grid, 0, 2), "q\"uote") << "doubled quotes collapse in the grid";
    EXPECT_EQ(At(grid, 1, 2), "") << "the carriage return's cell is empty, not missing";
    EXPECT_FALSE(At(grid, 2, 2).has_value());
    EXPECT_EQ(At(grid, 0, 3), "");
    EXPECT_EQ(At(grid, 1, 3), "x");
    for (std::size_t y = 0; y < grid.height(); ++y) {
        EXPECT_FALSE(At(grid, 3, y).has_value()) << "spare column, row " << y;
    }
    for (std::size_t x = 0; x < grid.width(); ++x) {
        EXPECT_FALSE(At(grid, x, 4).has_value()) << "spare row, column " << x;
    }
}

TEST(CSVReader, ATwoQuoteCellEndsUpAsOneQuote) {
    // The two rules meet here: the line splitter takes the two quotes as plain text, and the grid
    // then collapses the pair into one.
    CsvGrid grid = CSVReader::SplitCsvGrid("\"\",b");
    EXPECT_EQ(At(grid, 0, 0), "\"");
    EXPECT_EQ(At(grid, 1, 0), "b");
}

TEST(CSVReader, AWideAndLongTextTakesMemoryInProportionToItsSize) {
    // One line of 20000 commas and 20000 line feeds: a full grid would hold 400 million cells.
    std::string text(20000, ',');
    text += std::string(20000, '\n');
    CsvGrid grid = CSVReader::SplitCsvGrid(text);
    // The last comma adds no cell, so 20000 commas give 20000 cells, plus the spare column. The
    // 20000 line feeds give 20001 lines, plus the spare row.
    EXPECT_EQ(grid.width(), 20001u);
    EXPECT_EQ(grid.height(), 20002u);
    // The last data cell of the long line is present but empty, while the blank line below it has
    // no cells.
    EXPECT_EQ(At(grid, 19999, 0), "");
    EXPECT_FALSE(At(grid, 0, 1).has_value());

    TestWorld world;
    CSVReader::DebugOutputGrid(grid);
    ASSERT_EQ(world.log().entries().size(), 1u);
    // The output is cut at its limit; the extra 200 characters leave room for the text written
    // around the grid.
    EXPECT_LT(world.log().entries()[0].text.size(), CSVReader::MAX_DEBUG_OUTPUT + 200);
    EXPECT_TRUE(world.log().Contains("the rest is left out"));
}

TEST(CSVReader, DebugOutputWritesEveryDataCellFollowedByABar) {
    TestWorld world;
    CSVReader::DebugOutputGrid(CSVReader::SplitCsvGrid("a,b\nc"));
    // The short second row is filled up to the two data columns, so it gets two bars, and the
    // spare column and row are not written.
    EXPECT_TRUE(world.log().Contains("a|b|\nc||\n"));
}

TEST(CSVReader, TheComponentLogsItsResourceSizeAndGrid) {
    TestWorld world;
    // The resource path is assigned before the first step, and the log is read only after that
    // step has run.
    engine::GameObject::Create("Reader")->AddComponent<CSVReader>()->csvFile = "CSVs/AllStrings-EN";
    world.Step();
    EXPECT_TRUE(world.log().Contains("size = 3,"));
    EXPECT_TRUE(world.log().Contains("HUD_EvadeCopsText|"));
}
