#pragma once

#include <optional>
#include <string_view>
#include <vector>

/// Helpers for the texts the game stores: split at a separator and read decimal numbers.
namespace StoredText {

/// Every piece between separators, empty pieces included: "a::b" gives "a", "", "b"; "" gives one "".
std::vector<std::string_view> Split(std::string_view text, char separator);

/// The whole text as a decimal int ("-1", "42"), or nothing when anything else is in it or it overflows.
std::optional<int> ParseInt(std::string_view text);

} // namespace StoredText
