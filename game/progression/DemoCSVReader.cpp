#include "game/progression/DemoCSVReader.h"
#include "game/progression/CSVReader.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

void DemoCSVReader::Start() {
    std::optional<std::string> text = engine::Resources::LoadText(csv);
    if (!text) {
        return;
    }
    CsvGrid grid = CSVReader::SplitCsvGrid(*text);
    CSVReader::DebugOutputGrid(grid);
    // A text without cells has no column 1 at all; a missing cell reads "null".
    const std::string* cell = grid.Cell(1, 0);
    engine::Log::Message(cell ? *cell : std::string("null"));
}
