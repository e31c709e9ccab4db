#pragma once

#include "engine/core/Color.h"
#include "engine/core/Rect.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Where text sits in its rectangle.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

/// What laying out text needs of a font: metrics at a size, all in the units of the layout.
class TextMeasure {
public:
    virtual ~TextMeasure() = default;
    /// Height above the baseline.
    virtual float Ascent(float size) const = 0;
    /// Depth below the baseline, a positive number.
    virtual float Descent(float size) const = 0;
    /// Distance from one baseline to the next.
    virtual float LineHeight(float size) const = 0;
    virtual float Advance(char32_t codePoint, float size) const = 0;
};

/// A run of text with one colour and size, after rich-text tags are read.
struct TextRun {
    std::u32string text;
    Color color;
    float size = 14.0f;
};

struct TextSettings {
    float fontSize = 14.0f;
    Color color;
    TextAnchor alignment = TextAnchor::UpperLeft;
    /// Lines longer than the rectangle break at spaces (or inside a word too long for a line).
    bool wrap = true;
    /// Lines below the rectangle are left out.
    bool truncate = false;
    bool richText = true;
    float lineSpacing = 1.0f;
    /// Picks the largest whole size from minSize to maxSize at which the text fits the rectangle.
    bool bestFit = false;
    int minSize = 10;
    int maxSize = 40;

    bool operator==(const TextSettings&) const = default;
};

struct LaidGlyph {
    char32_t codePoint = 0;
    /// Pen position on the baseline, in the rectangle's space.
    float x = 0.0f;
    float baseline = 0.0f;
    float size = 0.0f;
    Color color;
    /// Index of this character in the text without its tags.
    int sourceIndex = 0;
};

struct LaidLine {
    float baseline = 0.0f;
    float left = 0.0f;
    float width = 0.0f;
    float ascent = 0.0f;
    float descent = 0.0f;
    int firstGlyph = 0;
    int glyphCount = 0;
    /// Source index of the first character on this line and one past the last (breaks included).
    int sourceBegin = 0;
    int sourceEnd = 0;
};

struct TextLayoutResult {
    std::vector<LaidGlyph> glyphs;
    std::vector<LaidLine> lines;
    /// The size the text was laid out at (the best fit, when asked for).
    float fontSize = 0.0f;
    /// Width of the longest line and height of all lines.
    float width = 0.0f;
    float height = 0.0f;
    /// Characters of the text without its tags.
    int sourceLength = 0;
};

/// Splits text into runs by its colour and size tags: <color=red>, <color=#RRGGBB>, <color=#RRGGBBAA>,
/// <size=20>, and their closing tags. Anything else that looks like a tag is kept as text.
std::vector<TextRun> ParseRichText(std::string_view text, Color baseColor, float baseSize, bool richText);
/// The text with its colour and size tags removed.
std::string StripRichText(std::string_view text);
/// A colour by rich-text name ("red", "yellow", "#ff8800"); false when the name is not known.
bool ParseColorName(std::string_view name, Color& out);

/// Lays the text out in `rect` (y up): lines, wrapping, alignment, best fit and truncation.
TextLayoutResult LayoutText(std::string_view text, const TextSettings& settings, const Rect& rect,
                            const TextMeasure& measure);

/// Where a caret before source character `index` stands: x on its line and the line's index.
struct CaretPlace {
    float x = 0.0f;
    int line = 0;
};
CaretPlace CaretPosition(const TextLayoutResult& layout, int index, const TextMeasure& measure,
                         const Rect& rect, TextAnchor alignment);

} // namespace engine
