#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// Helpers for the texts the game stores: split at a separator and read decimal numbers.
namespace StoredText {

/// Every piece between separators, empty pieces included: "a::b" gives "a", "", "b"; "" gives one "".
std::vector<std::string_view> Split(std::string_view text, char separator);

/// The whole text as a decimal int ("-1", "42"), or nothing when anything else is in it or it overflows.
std::optional<int> ParseInt(std::string_view text);

/// The text in double quotes for a log line, cut after `maxCharacters` bytes with a note of its full length,
/// so a long stored text never makes an unreadable line.
std::string Excerpt(std::string_view text, std::size_t maxCharacters = 80);

} // namespace StoredText
