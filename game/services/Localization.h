#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

/// The table of localised texts by key, read from "CSVs/AllStrings-EN": column 0 the key, column 1 the
/// English text, "##" in a text standing for a line break.
class Localization {
public:
    static constexpr const char* STRINGS_RESOURCE = "CSVs/AllStrings-EN";

    /// Loads the table, replacing one loaded before. A key that comes twice keeps its first text.
    static void Init();
    static bool GetInitCalled() { return initCalled; }
    /// The key's text with its line breaks, or "" for a key the table lacks.
    static std::string GetText(std::string_view key);
    /// As above, with the i-th distinct bracketed placeholder ("[n]") replaced by arguments[i] wherever it
    /// occurs. A placeholder without an argument stays as it is.
    static std::string GetText(std::string_view key, const std::vector<std::string>& arguments);
    /// s without every shortest stretch, within one line, from `begin` up to the nearest `end` after it.
    static std::string RemoveBetween(std::string_view s, char begin, char end);

private:
    static std::unordered_map<std::string, std::string> allStrings;
    static bool initCalled;
};
