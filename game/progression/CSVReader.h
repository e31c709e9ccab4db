#pragma once

#include "engine/core/Component.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// Cells addressed [column][row], with one spare column and one spare row beyond the data. A cell no line
/// filled is missing (nullopt), which differs from an empty cell "".
using CsvGrid = std::vector<std::vector<std::optional<std::string>>>;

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
    /// Writes every row but the spare one to the log, each cell but the spare column's followed by "|".
    static void DebugOutputGrid(const CsvGrid& grid);
};
