/*
 * Turns tagged UTF-8 text into placed glyphs. LayoutText parses the tags into runs of one colour
 * and size, LayoutAt flattens the runs into characters, breaks them into lines and stacks these
 * downwards from y = 0, and Place then cuts and aligns the result in the rectangle. A best fit
 * repeats the middle step at several sizes. Source indices count characters with the tags removed,
 * and CaretPosition uses them to map an index back to a place.
 */
#include "engine/ui/TextLayout.h"

#include "engine/ui/Utf8.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>

namespace engine {

namespace {

// Names must be lower case, because ParseColorName lowers its input before comparing.
struct NamedColor {
    std::string_view name;
    unsigned rgb;
};

// The colour names rich text understands.
constexpr std::array<NamedColor, 22> NAMED_COLORS{{
    {"aqua", 0x00FFFF},   {"black", 0x000000},     {"blue", 0x0000FF},    {"brown", 0xA52A2A},
    {"cyan", 0x00FFFF},   {"darkblue", 0x0000A0},  {"fuchsia", 0xFF00FF}, {"green", 0x008000},
    {"grey", 0x808080},   {"lightblue", 0xADD8E6}, {"lime", 0x00FF00},    {"magenta", 0xFF00FF},
    {"maroon", 0x800000}, {"navy", 0x000080},      {"olive", 0x808000},   {"orange", 0xFFA500},
    {"purple", 0x800080}, {"red", 0xFF0000},       {"silver", 0xC0C0C0},  {"teal", 0x008080},
    {"white", 0xFFFFFF},  {"yellow", 0xFFFF00},
}};

// The whole text has to be hexadecimal, so "8g" fails instead of reading as 8. "80" gives 128 /
// 255, about 0.5.
bool ParseHexByte(std::string_view text, float& out) {
    unsigned value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    if (error != std::errc{} || end != text.data() + text.size()) {
        return false;
    }
    out = static_cast<float>(value) / 255.0f;
    return true;
}

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        // std::tolower is undefined for negative values, which plain char can give for UTF-8
        // bytes; hence the cast to unsigned.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

// A tag at text[offset] == '<': its kind and value, and where it ends; false when it is no tag we read.
enum class TagKind { ColorOpen, ColorClose, SizeOpen, SizeClose };
// `color` means something only for ColorOpen and `size` only for SizeOpen; `end` is the offset
// just past the '>'.
struct Tag {
    TagKind kind;
    Color color;
    float size = 0.0f;
    std::size_t end = 0;
};

std::string_view Unquote(std::string_view value) {
    // The size check keeps a lone quote from counting as both the opening and the closing one.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

// On false the caller prints the '<' as ordinary text, so "a < b" and unknown tags stay visible.
// `tag` may be partly filled by then and must not be used.
bool ReadTag(std::string_view text, std::size_t offset, Tag& tag) {
    std::size_t close = text.find('>', offset);
    if (close == std::string_view::npos) {
        return false;
    }
    std::string body = Lower(text.substr(offset + 1, close - offset - 1));
    tag.end = close + 1;
    if (body == "/color") {
        tag.kind = TagKind::ColorClose;
        return true;
    }
    if (body == "/size") {
        tag.kind = TagKind::SizeClose;
        return true;
    }
    if (body.rfind("color=", 0) == 0) {
        tag.kind = TagKind::ColorOpen;
        // The view points into `body`, which lives until the return, and ParseColorName stores
        // only a colour.
        return ParseColorName(Unquote(std::string_view(body).substr(6)), tag.color);
    }
    if (body.rfind("size=", 0) == 0) {
        std::string_view value = Unquote(std::string_view(body).substr(5));
        float size = 0.0f;
        auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), size);
        // The number must fill the whole value, so "12px" is refused, as are 0, negative sizes and
        // sizes above 1000.
        if (error != std::errc{} || end != value.data() + value.size() || size <= 0.0f || size > 1000.0f) {
            return false;
        }
        tag.kind = TagKind::SizeOpen;
        tag.size = size;
        return true;
    }
    return false;
}

// One character with its run's style resolved and the size already scaled; `source` is its index
// in the text without tags.
struct Char {
    char32_t codePoint;
    Color color;
    float size;
    int source;
};

// 0x3000 is the ideographic space. The no-break space is not listed, so lines do not break there.
bool IsBreakSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == 0x3000;
}

struct Metrics {
    const TextMeasure& measure;
    float lineSpacing;
    float Advance(const Char& c) const {
        // A newline only ends a line and takes no width.
        return c.codePoint == U'\n' ? 0.0f : measure.Advance(c.codePoint, c.size);
    }
};

// Breaks the characters into lines (index ranges into `chars`).
struct Span {
    std::size_t begin;
    std::size_t end; // one past the last character drawn on the line
    std::size_t next; // where the next line starts (after the break and the spaces it swallowed)
};

// Greedy: fills each line until a character would overflow, then goes back to the last space. With
// "ab cd" at 10 a character and a width of 35, 'c' would reach 40, so the spans are {0, 2, 3} and
// {3, 5, 5}.
std::vector<Span> BreakLines(const std::vector<Char>& chars, const Metrics& metrics, float maxWidth,
                             bool wrap) {
    std::vector<Span> spans;
    std::size_t begin = 0;
    float width = 0.0f;
    std::size_t lastSpace = std::string::npos;
    std::size_t i = 0;
    while (i < chars.size()) {
        const Char& c = chars[i];
        if (c.codePoint == U'\n') {
            spans.push_back({begin, i, i + 1});
            begin = i + 1;
            width = 0.0f;
            lastSpace = std::string::npos;
            ++i;
            continue;
        }
        float advance = metrics.Advance(c);
        if (IsBreakSpace(c.codePoint)) {
            // A space never starts a new line by itself; it may hang over the edge and is dropped
            // if the break falls there.
            lastSpace = i;
            width += advance;
            ++i;
            continue;
        }
        // A small tolerance keeps text measured to exactly the width on one line.
        if (wrap && width + advance > maxWidth + 0.01f && i > begin) {
            if (lastSpace != std::string::npos && lastSpace >= begin) {
                std::size_t end = lastSpace;
                // Several spaces in a row all vanish at the break: for "ab  cd" the line ends at 2
                // and the next begins at 4.
                while (end > begin && IsBreakSpace(chars[end - 1].codePoint)) {
                    --end;
                }
                std::size_t next = lastSpace + 1;
                spans.push_back({begin, end, next});
                begin = next;
            } else {
                // A word too long for the line is cut before this character. The i > begin test
                // above guarantees at least one character a line, without which this would loop
                // forever.
                spans.push_back({begin, i, i});
                begin = i;
            }
            width = 0.0f;
            // The characters between the break and `i` move to the new line, so their width has to
            // be counted again.
            for (std::size_t k = begin; k < i; ++k) {
                width += metrics.Advance(chars[k]);
            }
            lastSpace = std::string::npos;
            // `i` stays put: the same character is tested once more against the new line.
            continue;
        }
        width += advance;
        ++i;
    }
    // Runs even for empty text or after a final newline, so there is at least one line and "abc\n"
    // has two.
    spans.push_back({begin, chars.size(), chars.size()});
    return spans;
}

// Lays the runs out at `scale` times their size, every line starting at x = 0 and y running
// downwards into negative values. Place has to follow before the positions mean anything in the
// rectangle.
TextLayoutResult LayoutAt(const std::vector<TextRun>& runs, float scale, const TextSettings& settings,
                          const Rect& rect, const TextMeasure& measure, int sourceLength) {
    std::vector<Char> chars;
    int source = 0;
    for (const TextRun& run : runs) {
        for (char32_t c : run.text) {
            // The index runs on across runs, so it does not restart at a tag.
            chars.push_back({c, run.color, run.size * scale, source++});
        }
    }
    Metrics metrics{measure, settings.lineSpacing};
    std::vector<Span> spans = BreakLines(chars, metrics, rect.width, settings.wrap);

    TextLayoutResult result;
    result.fontSize = settings.fontSize * scale;
    result.sourceLength = sourceLength;
    float baseSize = settings.fontSize * scale;
    float y = 0.0f;
    for (std::size_t s = 0; s < spans.size(); ++s) {
        const Span& span = spans[s];
        float size = 0.0f;
        // The largest character sets the height of its line, so one big word pushes only its own
        // line down.
        for (std::size_t k = span.begin; k < span.end; ++k) {
            size = std::max(size, chars[k].size);
        }
        // An empty line has no characters to measure and takes the text's base size.
        if (size == 0.0f) {
            size = baseSize;
        }
        LaidLine line;
        line.ascent = measure.Ascent(size);
        line.descent = measure.Descent(size);
        float lineHeight = measure.LineHeight(size) * settings.lineSpacing;
        // The first line drops only by its ascent, so its top touches y = 0; later ones drop by a
        // full line height. With ascent 20 and height 30 the baselines are -20, -50 and -80.
        if (s == 0) {
            y -= line.ascent;
        } else {
            y -= lineHeight;
        }
        line.baseline = y;
        line.firstGlyph = static_cast<int>(result.glyphs.size());
        // A line at the very end has no character to take an index from, so it uses the text's
        // length.
        line.sourceBegin = span.begin < chars.size() ? chars[span.begin].source : sourceLength;
        line.sourceEnd = span.next < chars.size() ? chars[span.next].source : sourceLength;
        float x = 0.0f;
        for (std::size_t k = span.begin; k < span.end; ++k) {
            const Char& c = chars[k];
            // Spaces inside the line become glyphs too, which lets the caret stop at them.
            result.glyphs.push_back({c.codePoint, x, y, c.size, c.color, c.source});
            x += metrics.Advance(c);
        }
        line.width = x;
        line.glyphCount = static_cast<int>(result.glyphs.size()) - line.firstGlyph;
        result.width = std::max(result.width, x);
        result.lines.push_back(line);
    }
    if (!result.lines.empty()) {
        // The depth of the last baseline plus its descent: -80 with a descent of 5 gives 85.
        result.height = -result.lines.back().baseline + result.lines.back().descent;
    }
    return result;
}

bool Fits(const TextLayoutResult& layout, const Rect& rect) {
    // The small tolerance stops rounding from rejecting a size that fits exactly.
    if (layout.height > rect.height + 0.01f) {
        return false;
    }
    // Wrapped lines only overflow the width with a word too long for any line.
    return layout.width <= rect.width + 0.01f;
}

// Lines start at y = 0 for the top of the text; this moves them into the rectangle by the alignment.
void Place(TextLayoutResult& layout, const TextSettings& settings, const Rect& rect) {
    // Relies on the anchors being numbered in rows of three, left to right and top to bottom: 5
    // gives column 2 and row 1, the right of the middle row.
    int column = static_cast<int>(settings.alignment) % 3;
    int row = static_cast<int>(settings.alignment) / 3;
    // Cut before aligning, so the centre and bottom rows are worked out from the height of the
    // lines that remain.
    if (settings.truncate) {
        // Only whole lines that fit stay, counted from the top.
        std::size_t keep = 0;
        for (const LaidLine& line : layout.lines) {
            if (-line.baseline + line.descent > rect.height + 0.01f) {
                break;
            }
            ++keep;
        }
        if (keep < layout.lines.size()) {
            int glyphs =
                keep == 0 ? 0 : layout.lines[keep - 1].firstGlyph + layout.lines[keep - 1].glyphCount;
            // Glyphs are stored in line order, so dropping the tail removes just those of the
            // dropped lines.
            layout.glyphs.resize(static_cast<std::size_t>(glyphs));
            layout.lines.resize(keep);
            layout.height = keep == 0 ? 0.0f : -layout.lines.back().baseline + layout.lines.back().descent;
            layout.width = 0.0f;
            for (const LaidLine& line : layout.lines) {
                layout.width = std::max(layout.width, line.width);
            }
        }
    }
    float top = rect.yMax();
    if (row == 1) {
        // With a rectangle from 0 to 100 and text 40 high, top is 70 and the text spans 70 to 30.
        top = rect.y + (rect.height + layout.height) * 0.5f;
    } else if (row == 2) {
        top = rect.y + layout.height;
    }
    // Each line is shifted by its own width, so centred and right-aligned lines are placed
    // independently.
    for (LaidLine& line : layout.lines) {
        float left = rect.x;
        if (column == 1) {
            left = rect.x + (rect.width - line.width) * 0.5f;
        } else if (column == 2) {
            left = rect.xMax() - line.width;
        }
        line.left = left;
        line.baseline += top;
        for (int g = line.firstGlyph; g < line.firstGlyph + line.glyphCount; ++g) {
            layout.glyphs[static_cast<std::size_t>(g)].x += left;
            layout.glyphs[static_cast<std::size_t>(g)].baseline += top;
        }
    }
}

} // namespace

// Takes a listed name or '#' with 6 or 8 hex digits, in either case. On failure `out` is left
// untouched.
bool ParseColorName(std::string_view name, Color& out) {
    std::string lower = Lower(name);
    if (!lower.empty() && lower[0] == '#') {
        std::string_view hex = std::string_view(lower).substr(1);
        if (hex.size() != 6 && hex.size() != 8) {
            return false;
        }
        // Filled separately from `out`; with six digits the alpha stays at Color's default.
        Color c;
        if (!ParseHexByte(hex.substr(0, 2), c.r) || !ParseHexByte(hex.substr(2, 2), c.g) ||
            !ParseHexByte(hex.substr(4, 2), c.b)) {
            return false;
        }
        if (hex.size() == 8 && !ParseHexByte(hex.substr(6, 2), c.a)) {
            return false;
        }
        out = c;
        return true;
    }
    for (const NamedColor& named : NAMED_COLORS) {
        if (named.name == lower) {
            out = Color::Hex(named.rgb);
            return true;
        }
    }
    return false;
}

// Keeps separate stacks for colour and size, so tags may cross: in
// "<color=red>a<size=10>b</color>c", 'c' returns to the base colour but stays at size 10. Tags
// left open run to the end of the text.
std::vector<TextRun> ParseRichText(std::string_view text, Color baseColor, float baseSize, bool richText) {
    std::vector<TextRun> runs;
    std::vector<Color> colors{baseColor};
    std::vector<float> sizes{baseSize};
    TextRun current{U"", baseColor, baseSize};
    auto flush = [&] {
        if (!current.text.empty()) {
            runs.push_back(current);
        }
        current = TextRun{U"", colors.back(), sizes.back()};
    };
    std::size_t offset = 0;
    while (offset < text.size()) {
        Tag tag;
        if (richText && text[offset] == '<' && ReadTag(text, offset, tag)) {
            // The text so far has to leave with the old style, before the stacks change.
            flush();
            switch (tag.kind) {
            case TagKind::ColorOpen:
                // The tag's alpha is multiplied by the text's own, so a fading text fades its tags too.
                colors.push_back(Color{tag.color.r, tag.color.g, tag.color.b, tag.color.a * baseColor.a});
                break;
            case TagKind::ColorClose:
                // The bottom entry is the base style and is never popped, so a stray closing tag
                // has no effect.
                if (colors.size() > 1) {
                    colors.pop_back();
                }
                break;
            case TagKind::SizeOpen:
                sizes.push_back(tag.size);
                break;
            case TagKind::SizeClose:
                if (sizes.size() > 1) {
                    sizes.pop_back();
                }
                break;
            }
            // flush() reset the run with the style from before the tag; this takes the one after
            // it.
            current = TextRun{U"", colors.back(), sizes.back()};
            offset = tag.end;
            continue;
        }
        // Only this call moves `offset` on for ordinary text, a '<' that opens no tag included.
        current.text += Utf8::Next(text, offset);
    }
    flush();
    return runs;
}

// Uses the same parser as the layout, so its characters match the layout's source indices. The
// colour and size passed in play no part in the result.
std::string StripRichText(std::string_view text) {
    std::string out;
    for (const TextRun& run : ParseRichText(text, Color::white(), 1.0f, true)) {
        for (char32_t c : run.text) {
            Utf8::Append(out, c);
        }
    }
    return out;
}

TextLayoutResult LayoutText(std::string_view text, const TextSettings& settings, const Rect& rect,
                            const TextMeasure& measure) {
    std::vector<TextRun> runs = ParseRichText(text, settings.color, settings.fontSize, settings.richText);
    int sourceLength = 0;
    for (const TextRun& run : runs) {
        sourceLength += static_cast<int>(run.text.size());
    }
    TextLayoutResult result;
    // The size is a divisor below, so a text without a positive size skips the best fit.
    if (settings.bestFit && settings.fontSize > 0.0f) {
        int lo = std::max(1, settings.minSize);
        // A maxSize below minSize counts as minSize.
        int hi = std::max(lo, settings.maxSize);
        // Each size is laid out from the text's own size, so size tags scale along.
        auto at = [&](int size) {
            return LayoutAt(runs, static_cast<float>(size) / settings.fontSize, settings, rect, measure,
                            sourceLength);
        };
        // The smallest size is the fallback and is used even when it does not fit.
        result = at(lo);
        while (lo < hi) {
            // Rounds up so that lo = mid always makes progress; rounding down would stick at lo =
            // 10, hi = 11. From 10 to 40 it tries 25, and if that fits 33, and if that does not,
            // 29.
            int mid = (lo + hi + 1) / 2;
            TextLayoutResult tried = at(mid);
            if (Fits(tried, rect)) {
                lo = mid;
                result = std::move(tried);
            } else {
                hi = mid - 1;
            }
        }
    } else {
        result = LayoutAt(runs, 1.0f, settings, rect, measure, sourceLength);
    }
    // Runs once, after the search, because Fits needs only width and height and Place shifts the
    // coordinates for good.
    Place(result, settings, rect);
    return result;
}

// Expects a layout already placed in `rect`, and an index counted without tags. Returns the x and
// the line of the caret standing before that character.
CaretPlace CaretPosition(const TextLayoutResult& layout, int index, const TextMeasure& measure,
                         const Rect& rect, TextAnchor alignment) {
    // Happens when truncation left no line; the caret then goes where the alignment would start an
    // empty one.
    if (layout.lines.empty()) {
        int column = static_cast<int>(alignment) % 3;
        float x = column == 0 ? rect.x : (column == 1 ? rect.center().x : rect.xMax());
        return {x, 0};
    }
    for (std::size_t l = 0; l < layout.lines.size(); ++l) {
        const LaidLine& line = layout.lines[l];
        bool last = l + 1 == layout.lines.size();
        // An index equal to sourceEnd belongs to the start of the next line, except on the last
        // line, which takes everything beyond.
        if (index >= line.sourceEnd && !last) {
            continue;
        }
        for (int g = line.firstGlyph; g < line.firstGlyph + line.glyphCount; ++g) {
            const LaidGlyph& glyph = layout.glyphs[static_cast<std::size_t>(g)];
            if (glyph.sourceIndex >= index) {
                return {glyph.x, static_cast<int>(l)};
            }
        }
        // An empty line has no glyph to stand by, so its aligned left edge is used.
        if (line.glyphCount == 0) {
            return {line.left, static_cast<int>(l)};
        }
        const LaidGlyph& end = layout.glyphs[static_cast<std::size_t>(line.firstGlyph + line.glyphCount - 1)];
        // The index is past the last drawn glyph, at a newline, a swallowed space or the end of
        // the text. In "ab\ncd", index 2 lands after 'b' and index 3 before 'c'.
        return {end.x + measure.Advance(end.codePoint, end.size), static_cast<int>(l)};
    }
    return {layout.lines.back().left, static_cast<int>(layout.lines.size()) - 1};
}

} // namespace engine
