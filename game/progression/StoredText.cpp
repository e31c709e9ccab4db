/*
 * Cuts stored strings into pieces, reads whole numbers strictly and shortens long text for logs,
 * keeping no state between calls.
 */
#include "game/progression/StoredText.h"

#include <charconv>

namespace StoredText {

// The pieces are views into `text`, so its characters must outlive them. A trailing separator
// yields a last empty piece: "a:" gives "a" and "".
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    for (;;) {
        std::size_t end = text.find(separator, start);
        if (end == std::string_view::npos) {
            pieces.push_back(text.substr(start));
            return pieces;
        }
        pieces.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

std::optional<int> ParseInt(std::string_view text) {
    if (text.empty()) {
        return std::nullopt;
    }
    int value = 0;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    auto [end, error] = std::from_chars(first, last, value);
    // Stopping early means something follows the number: "12x" yields 12 but leaves `end` at the
    // x, so it is refused.
    if (error != std::errc() || end != last) {
        return std::nullopt;
    }
    return value;
}

std::string Excerpt(std::string_view text, std::size_t maxCharacters) {
    if (text.size() <= maxCharacters) {
        return "\"" + std::string(text) + "\"";
    }
    return "\"" + std::string(text.substr(0, maxCharacters)) + "\"... (" + std::to_string(text.size()) +
           " characters in all)";
}

} // namespace StoredText
