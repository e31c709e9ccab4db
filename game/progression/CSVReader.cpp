#include "game/progression/CSVReader.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

#include <algorithm>

namespace {

bool EndsPlainCell(char c) {
    return c == ',' || c == '\r' || c == '\n';
}

// A quoted cell at `start` (which holds a quote): its text between the outer quotes and the characters it
// takes, quotes included. The text is a run of non-quotes and doubled quotes, as long as possible while a
// closing quote still follows it; nothing when no such run of at least one character exists.
std::optional<std::pair<std::string_view, std::size_t>> MatchQuotedCell(std::string_view line,
                                                                        std::size_t start) {
    std::size_t pos = start + 1;
    // Where the text's pieces end; the last piece that is a doubled quote is remembered for a step back.
    std::size_t pieces = 0;
    std::size_t lastPairStart = std::string_view::npos;
    std::size_t piecesBeforeLastPair = 0;
    while (pos < line.size()) {
        if (line[pos] != '"') {
            ++pos;
            ++pieces;
        } else if (pos + 1 < line.size() && line[pos + 1] == '"') {
            lastPairStart = pos;
            piecesBeforeLastPair = pieces;
            pos += 2;
            ++pieces;
        } else {
            break;
        }
    }
    if (pos < line.size() && pieces > 0) {
        // A lone quote ends the text.
        return std::pair{line.substr(start + 1, pos - start - 1), pos + 1 - start};
    }
    // The line ended inside the text: step back to the last doubled quote and let its first quote close
    // the cell, as long as some text remains before it.
    if (lastPairStart != std::string_view::npos && piecesBeforeLastPair > 0) {
        return std::pair{line.substr(start + 1, lastPairStart - start - 1), lastPairStart + 1 - start};
    }
    return std::nullopt;
}

void CollapseDoubledQuotes(std::string& cell) {
    std::size_t at = 0;
    while ((at = cell.find("\"\"", at)) != std::string::npos) {
        cell.erase(at, 1);
        ++at;
    }
}

} // namespace

std::vector<std::string> CSVReader::SplitCsvLine(std::string_view line) {
    std::vector<std::string> cells;
    std::size_t pos = 0;
    while (pos < line.size()) {
        std::size_t taken = 0;
        if (EndsPlainCell(line[pos])) {
            cells.emplace_back();
        } else if (auto quoted = line[pos] == '"' ? MatchQuotedCell(line, pos) : std::nullopt) {
            cells.emplace_back(quoted->first);
            taken = quoted->second;
        } else {
            std::size_t end = pos;
            while (end < line.size() && !EndsPlainCell(line[end])) {
                ++end;
            }
            cells.emplace_back(line.substr(pos, end - pos));
            taken = end - pos;
        }
        if (pos + taken < line.size() && line[pos + taken] == ',') {
            ++taken;
        }
        // A cell that took nothing (an empty cell before a carriage return) is followed by a new try one
        // character on.
        pos += std::max<std::size_t>(taken, 1);
    }
    return cells;
}

CsvGrid CSVReader::SplitCsvGrid(std::string_view csvText) {
    std::vector<std::vector<std::string>> lines;
    std::size_t start = 0;
    for (;;) {
        std::size_t end = csvText.find('\n', start);
        lines.push_back(
            SplitCsvLine(csvText.substr(start, end == std::string_view::npos ? end : end - start)));
        if (end == std::string_view::npos) {
            break;
        }
        start = end + 1;
    }
    std::size_t width = 0;
    for (const auto& cells : lines) {
        width = std::max(width, cells.size());
    }
    CsvGrid grid(width + 1, std::vector<std::optional<std::string>>(lines.size() + 1));
    for (std::size_t y = 0; y < lines.size(); ++y) {
        for (std::size_t x = 0; x < lines[y].size(); ++x) {
            std::string cell = lines[y][x];
            CollapseDoubledQuotes(cell);
            grid[x][y] = std::move(cell);
        }
    }
    return grid;
}

void CSVReader::DebugOutputGrid(const CsvGrid& grid) {
    std::string text;
    std::size_t rows = grid.empty() ? 0 : grid[0].size();
    for (std::size_t y = 0; y + 1 < rows; ++y) {
        for (std::size_t x = 0; x + 1 < grid.size(); ++x) {
            text += grid[x][y].value_or("");
            text += '|';
        }
        text += '\n';
    }
    engine::Log::Message(text);
}

void CSVReader::Start() {
    std::optional<std::string> text = engine::Resources::LoadText(csvFile);
    if (!text) {
        return;
    }
    CsvGrid grid = SplitCsvGrid(*text);
    engine::Log::Message("size = " + std::to_string(grid.size()) + "," + std::to_string(grid[0].size()));
    DebugOutputGrid(grid);
}
