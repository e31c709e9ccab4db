// Feeds any text to the CSV reader: it must never crash, and its grid must stay the size of its text.
#include "game/progression/CSVReader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    CsvGrid grid = CSVReader::SplitCsvGrid(text);
    std::size_t cells = 0;
    for (std::size_t y = 0; y < grid.height(); ++y) {
        for (std::size_t x = 0; x < grid.width() && grid.Cell(x, y); ++x) {
            cells += grid.Cell(x, y)->size() + 1;
        }
    }
    // Every cell but an empty one takes at least a character of the text, and a line has at most one empty
    // cell per character; the kept text never outgrows the input.
    if (cells > 2 * size + 2) {
        std::abort();
    }
    return 0;
}
