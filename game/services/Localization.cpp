/*
 * Loads a two-column text table into a shared map and answers lookups from it, filling in line
 * breaks and bracketed placeholders on a copy. Init has to run before lookups can find anything;
 * until then each key gives an empty text. One scanner for delimited stretches serves both
 * placeholder filling and the removal of marked passages.
 */
#include "game/services/Localization.h"
#include "game/progression/CSVReader.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

#include <optional>

std::unordered_map<std::string, std::string> Localization::allStrings;
bool Localization::initCalled = false;

namespace {

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    // An empty pattern matches at every position, so the loop below would not end.
    if (from.empty()) {
        return;
    }
    std::size_t at = 0;
    while ((at = text.find(from, at)) != std::string::npos) {
        text.replace(at, from.size(), to);
        // Steps over the inserted text, so a replacement that contains the pattern is not replaced
        // again: "a" to "aa" turns "ba" into "baa" and stops.
        at += to.size();
    }
}

// Every shortest stretch from `begin` to the nearest `end` after it that has no line feed in between, in
// order, as (start, length).
std::vector<std::pair<std::size_t, std::size_t>> FindBetween(std::string_view s, char begin, char end) {
    std::vector<std::pair<std::size_t, std::size_t>> found;
    std::size_t i = 0;
    while (i < s.size()) {
        if (s[i] != begin) {
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        while (j < s.size() && s[j] != end && s[j] != '\n') {
            ++j;
        }
        // A second begin inside a stretch does not restart it: "a[b[1]" gives (1, 5), the stretch
        // "[b[1]".
        if (j < s.size() && s[j] == end) {
            found.emplace_back(i, j - i + 1);
            i = j + 1;
        } else {
            ++i;
        }
    }
    return found;
}

} // namespace

void Localization::Init() {
    // Emptied before loading, so a resource that fails to load leaves an empty table, and Init
    // still counts as called.
    allStrings.clear();
    if (std::optional<std::string> text = engine::Resources::LoadText(STRINGS_RESOURCE)) {
        CsvGrid grid = CSVReader::SplitCsvGrid(*text);
        for (std::size_t y = 0; y < grid.height(); ++y) {
            const std::string* key = grid.Cell(0, y);
            if (!key || key->empty()) {
                continue;
            }
            const std::string* text = grid.Cell(1, y);
            std::string value = text ? *text : "";
            // emplace leaves an existing entry untouched and reports false, which is how the first
            // text wins.
            if (!allStrings.emplace(*key, std::move(value)).second) {
                engine::Log::Warning("Localization: the key " + *key + " comes twice in " + STRINGS_RESOURCE +
                                     "; keeping its first text");
            }
        }
    }
    initCalled = true;
}

std::string Localization::GetText(std::string_view key) {
    auto found = allStrings.find(std::string(key));
    if (found == allStrings.end()) {
        return "";
    }
    std::string text = found->second;
    ReplaceAll(text, "##", "\n");
    return text;
}

std::string Localization::GetText(std::string_view key, const std::vector<std::string>& arguments) {
    std::string text = GetText(key);
    // The placeholders are found once, before any is filled.
    std::vector<std::string> placeholders;
    for (auto [start, length] : FindBetween(text, '[', ']')) {
        placeholders.push_back(text.substr(start, length));
    }
    for (std::size_t i = 0; i < placeholders.size(); ++i) {
        if (i >= arguments.size()) {
            engine::Log::Warning("Localization: " + std::string(key) +
                                 " has more placeholders than arguments");
            break;
        }
        // Arguments go by position in the text, not by what the brackets hold: "[2] of [1]" with
        // "3" and "10" becomes "3 of 10".
        ReplaceAll(text, placeholders[i], arguments[i]);
    }
    return text;
}

std::string Localization::RemoveBetween(std::string_view s, char begin, char end) {
    std::string result;
    std::size_t copied = 0;
    for (auto [start, length] : FindBetween(s, begin, end)) {
        // Copies the part between the last removed stretch and this one. Removing "(" to ")" from
        // "a(b)c" finds (1, 3), keeps "a", then resumes at 4 with "c".
        result.append(s.substr(copied, start - copied));
        copied = start + length;
    }
    result.append(s.substr(copied));
    return result;
}
