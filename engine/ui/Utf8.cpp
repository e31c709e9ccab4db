#include "engine/ui/Utf8.h"

namespace engine::Utf8 {

namespace {

constexpr char32_t REPLACEMENT = 0xFFFD;

bool Continuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// Decodes one sequence; `length` is 0 when the bytes do not form a valid one.
char32_t Decode1(std::string_view text, std::size_t offset, std::size_t& length) {
    length = 0;
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[offset + i]); };
    unsigned char lead = byte(0);
    std::size_t need = 0;
    char32_t cp = 0;
    char32_t minimum = 0;
    if (lead < 0x80) {
        length = 1;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        need = 2;
        cp = lead & 0x1F;
        minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        need = 3;
        cp = lead & 0x0F;
        minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        need = 4;
        cp = lead & 0x07;
        minimum = 0x10000;
    } else {
        return REPLACEMENT;
    }
    if (offset + need > text.size()) {
        return REPLACEMENT;
    }
    for (std::size_t i = 1; i < need; ++i) {
        if (!Continuation(byte(i))) {
            return REPLACEMENT;
        }
        cp = (cp << 6) | (byte(i) & 0x3F);
    }
    // Overlong forms, surrogates and values past the Unicode range are not characters.
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        return REPLACEMENT;
    }
    length = need;
    return cp;
}

} // namespace

char32_t Next(std::string_view text, std::size_t& offset) {
    if (offset >= text.size()) {
        return 0;
    }
    std::size_t length = 0;
    char32_t cp = Decode1(text, offset, length);
    offset += length == 0 ? 1 : length;
    return cp;
}

void Append(std::string& out, char32_t cp) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        cp = REPLACEMENT;
    }
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::vector<char32_t> Decode(std::string_view text) {
    std::vector<char32_t> out;
    out.reserve(text.size());
    std::size_t offset = 0;
    while (offset < text.size()) {
        out.push_back(Next(text, offset));
    }
    return out;
}

std::string Encode(const std::vector<char32_t>& codePoints) {
    std::string out;
    out.reserve(codePoints.size());
    for (char32_t cp : codePoints) {
        Append(out, cp);
    }
    return out;
}

std::size_t Length(std::string_view text) {
    std::size_t count = 0;
    std::size_t offset = 0;
    while (offset < text.size()) {
        Next(text, offset);
        ++count;
    }
    return count;
}

std::string Left(std::string_view text, std::size_t count) {
    std::size_t offset = 0;
    for (std::size_t i = 0; i < count && offset < text.size(); ++i) {
        Next(text, offset);
    }
    return std::string(text.substr(0, offset));
}

bool Valid(std::string_view text) {
    std::size_t offset = 0;
    while (offset < text.size()) {
        std::size_t length = 0;
        Decode1(text, offset, length);
        if (length == 0) {
            return false;
        }
        offset += length;
    }
    return true;
}

} // namespace engine::Utf8
