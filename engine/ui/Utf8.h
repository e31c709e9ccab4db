#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine::Utf8 {

/// The code point starting at `offset`, which moves past it. A malformed or cut sequence reads as one
/// U+FFFD and moves one byte, so a bad byte never swallows the text after it.
char32_t Next(std::string_view text, std::size_t& offset);
void Append(std::string& out, char32_t codePoint);
std::vector<char32_t> Decode(std::string_view text);
std::string Encode(const std::vector<char32_t>& codePoints);
/// How many code points the text holds.
std::size_t Length(std::string_view text);
/// The text cut to its first `count` code points, whole characters only.
std::string Left(std::string_view text, std::size_t count);
/// Whether the text is well-formed UTF-8.
bool Valid(std::string_view text);

} // namespace engine::Utf8
