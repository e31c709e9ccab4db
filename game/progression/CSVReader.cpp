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

// In one pass: erasing each pair in place would take time quadratic in a cell of many quotes.
void CollapseDoubledQuotes(std::string& cell) {
    std::size_t out = 0;
    for (std::size_t in = 0; in < cell.size(); ++in) {
        cell[out++] = cell[in];
        if (cell[in] == '"' && in + 1 < cell.size() && cell[in + 1] == '"') {
            ++in;
        }
    }
    cell.resize(out);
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

CsvGrid::CsvGrid(std::vector<std::vector<std::string>> lines) : rows(std::move(lines)) {
    for (const auto& cells : rows) {
        columns = std::max(columns, cells.size());
    }
}

const std::string* CsvGrid::Cell(std::size_t column, std::size_t row) const {
    if (row >= rows.size() || column >= rows[row].size()) {
        return nullptr;
    }
    return &rows[row][column];
}

CsvGrid CSVReader::SplitCsvGrid(std::string_view csvText) {
    std::vector<std::vector<std::string>> lines;
    std::size_t start = 0;
    for (;;) {
        std::size_t end = csvText.find('\n', start);
        std::vector<std::string> cells =
            SplitCsvLine(csvText.substr(start, end == std::string_view::npos ? end : end - start));
        for (std::string& cell : cells) {
            CollapseDoubledQuotes(cell);
        }
        lines.push_back(std::move(cells));
        if (end == std::string_view::npos) {
            break;
        }
        start = end + 1;
    }
    return CsvGrid(std::move(lines));
}

void CSVReader::DebugOutputGrid(const CsvGrid& grid) {
    std::string text;
    std::size_t y = 0;
    for (; y + 1 < grid.height() && text.size() < MAX_DEBUG_OUTPUT; ++y) {
        for (std::size_t x = 0; x + 1 < grid.width() && text.size() < MAX_DEBUG_OUTPUT; ++x) {
            if (const std::string* cell = grid.Cell(x, y)) {
                text += *cell;
            }
            text += '|';
        }
        text += '\n';
    }
    if (y + 1 < grid.height() || text.size() >= MAX_DEBUG_OUTPUT) {
        text += "... (the grid has " + std::to_string(grid.width()) + " columns and " +
                std::to_string(grid.height()) + " rows; the rest is left out)\n";
    }
    engine::Log::Message(text);
}

void CSVReader::Start() {
    std::optional<std::string> text = engine::Resources::LoadText(csvFile);
    if (!text) {
        return;
    }
    CsvGrid grid = SplitCsvGrid(*text);
    engine::Log::Message("size = " + std::to_string(grid.width()) + "," + std::to_string(grid.height()));
    DebugOutputGrid(grid);
}
