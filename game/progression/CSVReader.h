#pragma once

#include "engine/core/Component.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// Cells addressed by column and row, with one spare column and one spare row beyond the data. A cell no
/// line filled is missing, which differs from an empty cell "". Only the cells the lines hold are kept, so
/// the grid grows with its text, however wide and long the text's shape.
class CsvGrid {
public:
    CsvGrid() = default;
    explicit CsvGrid(std::vector<std::vector<std::string>> lines);

    /// Data columns plus the spare one.
    std::size_t width() const { return columns + 1; }
    /// Lines plus the spare row.
    std::size_t height() const { return rows.size() + 1; }
    /// Null for a missing cell, also outside the grid.
    const std::string* Cell(std::size_t column, std::size_t row) const;

private:
    std::vector<std::vector<std::string>> rows;
    std::size_t columns = 0;
};

/// Turns comma-separated text into a grid of strings. Placed in a scene with a text resource, it prints
/// that resource's grid to the log when it starts.
class CSVReader : public engine::Component {
public:
    /// Resource path of the text to print ("CSVs/AINames").
    std::string csvFile;

    void Start() override;

    /// Lines split at every line feed; each line's cells go to one row.
    static CsvGrid SplitCsvGrid(std::string_view csvText);
    /// The cells of one line. At each place a cell is empty (before a comma, carriage return or line
    /// feed), quoted ("..." with "" standing for a quote inside) or plain (up to the next comma, carriage
    /// return or line feed), and may be followed by one comma.
    static std::vector<std::string> SplitCsvLine(std::string_view line);
    /// Writes every row but the spare one to the log, each cell but the spare column's followed by "|". A
    /// debugging aid: its text is cut after MAX_DEBUG_OUTPUT bytes, since a grid's cells can far outnumber
    /// its text's characters.
    static void DebugOutputGrid(const CsvGrid& grid);

    static constexpr std::size_t MAX_DEBUG_OUTPUT = 64 * 1024;
};
