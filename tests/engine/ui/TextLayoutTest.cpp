#include "engine/ui/TextLayout.h"
#include "engine/ui/Utf8.h"

#include <gtest/gtest.h>

using engine::Rect;
using engine::TextAnchor;

namespace {

// Every character half an em wide, so expected places are easy to work out.
class EvenMeasure : public engine::TextMeasure {
public:
    // Ascent and descent add up to the size itself, while lines lie 1.2 sizes apart. A block of n
    // lines is therefore size * (1 + 1.2 * (n - 1)) tall: 10, 22 and 34 units for one, two and
    // three lines at size 10.
    float Ascent(float size) const override { return 0.8f * size; }
    float Descent(float size) const override { return 0.2f * size; }
    float LineHeight(float size) const override { return 1.2f * size; }
    float Advance(char32_t, float size) const override { return 0.5f * size; }
};

// Reads glyphs through the line's range, so a wrong firstGlyph or glyphCount shows up as wrong
// text. A line without glyphs gives an empty string, which is how the empty text can be expected
// to have one line and not none.
std::vector<std::string> LineTexts(const engine::TextLayoutResult& layout) {
    std::vector<std::string> lines;
    for (const engine::LaidLine& line : layout.lines) {
        std::string text;
        for (int g = line.firstGlyph; g < line.firstGlyph + line.glyphCount; ++g) {
            engine::Utf8::Append(text, layout.glyphs[static_cast<std::size_t>(g)].codePoint);
        }
        lines.push_back(text);
    }
    return lines;
}

} // namespace

TEST(TextLayout, BreaksLinesAtSpacesAndInsideWordsTooLongForALine) {
    // "HELLO WORLD" is 11 characters, 55 units: it still fits a width of exactly 55 and is split
    // at 54. A 30-unit line holds six letters, so a word of sixteen breaks as 6, 6 and 4. Spaces
    // at a wrap belong to neither line, even two in a row, and with wrap off the width is ignored.
    struct Case {
        const char* text;
        float width;
        bool wrap;
        std::vector<std::string> lines;
    };
    // At size 10 a character is 5 units wide.
    const Case cases[] = {
        {"HELLO WORLD AGAIN", 60, true, {"HELLO WORLD", "AGAIN"}},
        {"HELLO WORLD AGAIN", 55, true, {"HELLO WORLD", "AGAIN"}},
        {"HELLO WORLD AGAIN", 54, true, {"HELLO", "WORLD", "AGAIN"}},
        {"ABCDEFGHIJKLMNOP", 30, true, {"ABCDEF", "GHIJKL", "MNOP"}},
        {"READY IN\n01:40", 200, true, {"READY IN", "01:40"}},
        {"HELLO WORLD AGAIN", 20, false, {"HELLO WORLD AGAIN"}},
        {"A  B", 5, true, {"A", "B"}},
        {"", 100, true, {""}},
    };
    EvenMeasure measure;
    engine::TextSettings settings;
    settings.fontSize = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " in " + std::to_string(c.width));
        settings.wrap = c.wrap;
        engine::TextLayoutResult layout =
            engine::LayoutText(c.text, settings, Rect(0, 0, c.width, 200), measure);
        EXPECT_EQ(LineTexts(layout), c.lines);
    }
}

TEST(TextLayout, AlignsLinesInTheRectangle) {
    // Y grows upwards. An upper line has its baseline at 50 - 8 = 42, a lower one at 0 + 2 = 2,
    // and a middle one at (50 - 10) / 2 + 2 = 22. Across, the 90 spare units put the left edge at
    // 0, 45 or 90.
    struct Case {
        TextAnchor alignment;
        float left;
        float firstBaseline;
    };
    // "AB" at size 10: 10 wide; one line 10 tall (ascent 8, descent 2); the rectangle 100 x 50 from (0, 0).
    const Case cases[] = {
        {TextAnchor::UpperLeft, 0, 42},  {TextAnchor::UpperCenter, 45, 42},  {TextAnchor::UpperRight, 90, 42},
        {TextAnchor::MiddleLeft, 0, 22}, {TextAnchor::MiddleCenter, 45, 22}, {TextAnchor::LowerRight, 90, 2},
    };
    EvenMeasure measure;
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.alignment));
        engine::TextSettings settings;
        settings.fontSize = 10;
        settings.alignment = c.alignment;
        engine::TextLayoutResult layout = engine::LayoutText("AB", settings, Rect(0, 0, 100, 50), measure);
        // Stops the test here on a wrong line count, since the checks below index the first line.
        ASSERT_EQ(layout.lines.size(), 1u);
        EXPECT_FLOAT_EQ(layout.lines[0].left, c.left);
        EXPECT_FLOAT_EQ(layout.glyphs[0].x, c.left);
        EXPECT_FLOAT_EQ(layout.glyphs[1].x, c.left + 5);
        EXPECT_FLOAT_EQ(layout.lines[0].baseline, c.firstBaseline);
    }
}

TEST(TextLayout, BestFitTakesTheLargestSizeThatFitsAndTruncationDropsWholeLines) {
    EvenMeasure measure;
    engine::TextSettings settings;
    settings.bestFit = true;
    settings.minSize = 10;
    settings.maxSize = 60;
    // With best fit on, the result comes from the range 10 to 60 and not from this size. At 33 the
    // six characters take 99 units; at 34 they would take 102, and split in two lines they would
    // be 74.8 tall against 50.
    settings.fontSize = 24;
    // Six characters of 0.5 em in 100 units: 33 is the largest whole size.
    EXPECT_FLOAT_EQ(engine::LayoutText("GO !!!", settings, Rect(0, 0, 100, 50), measure).fontSize, 33.0f);
    // Height decides for a short, wide rectangle.
    EXPECT_FLOAT_EQ(engine::LayoutText("GO", settings, Rect(0, 0, 300, 20), measure).fontSize, 20.0f);
    // Nothing fits: the smallest size is used.
    EXPECT_FLOAT_EQ(engine::LayoutText("A LONG SENTENCE", settings, Rect(0, 0, 20, 5), measure).fontSize,
                    10.0f);
    // The rectangle has room to spare, so the limits alone decide the size.
    settings.maxSize = 8;
    EXPECT_FLOAT_EQ(engine::LayoutText("GO", settings, Rect(0, 0, 300, 300), measure).fontSize, 10.0f)
        << "a maximum below the minimum leaves the minimum";

    // Fresh settings, because best fit left on would choose another size and upset the line
    // heights.
    engine::TextSettings cut;
    cut.fontSize = 10;
    cut.truncate = true;
    // Lines take 10, 22 and 34 units: 25 holds two.
    engine::TextLayoutResult layout = engine::LayoutText("ONE\nTWO\nSIX", cut, Rect(0, 0, 100, 25), measure);
    EXPECT_EQ(LineTexts(layout), (std::vector<std::string>{"ONE", "TWO"}));
    // The dropped line's glyphs are gone too, not merely left out of the lines: three for ONE,
    // three for TWO and none for the line breaks.
    EXPECT_EQ(layout.glyphs.size(), 6u);
}

TEST(TextLayout, RichTextTagsColourTheirRunsAndUnknownTagsStayText) {
    EvenMeasure measure;
    engine::TextSettings settings;
    settings.fontSize = 10;
    // Half-transparent text shows whether a tag replaces the alpha or multiplies it. A named
    // colour is opaque, so yellow comes out at 0.5; 80 in hex is 128 / 255, about 0.502, which
    // gives about 0.251.
    settings.color = engine::Color(1, 1, 1, 0.5f);
    engine::TextLayoutResult layout = engine::LayoutText(
        "<color=yellow>Reset</color>Tour<color=#FF000080>!</color>", settings, Rect(0, 0, 500, 50), measure);
    EXPECT_EQ(LineTexts(layout), (std::vector<std::string>{"ResetTour!"}));
    EXPECT_EQ(layout.glyphs[0].color, engine::Color(1, 1, 0, 0.5f));
    // Glyph 5 is the T of "Tour", the first after a closing tag, so it is back to the text's own
    // colour. Glyph 9 is the exclamation mark.
    EXPECT_EQ(layout.glyphs[5].color, settings.color);
    EXPECT_FLOAT_EQ(layout.glyphs[9].color.r, 1.0f);
    EXPECT_FLOAT_EQ(layout.glyphs[9].color.g, 0.0f);
    EXPECT_NEAR(layout.glyphs[9].color.a, 0.25f, 0.01f) << "the tag's alpha times the text's";
    EXPECT_FLOAT_EQ(layout.glyphs[5].x, 25.0f) << "tags take no room";

    // An opening tag with an unknown colour stays as text, yet its closing tag is still taken out.
    // A known tag needs no closing tag to be removed, and bold tags are not known at all.
    struct Case {
        const char* text;
        const char* shown;
    };
    const Case literal[] = {
        {"<b>bold</b>", "<b>bold</b>"},
        {"<color=nope>x</color>", "<color=nope>x"},
        {"a < b > c", "a < b > c"},
        {"<color=red>unclosed", "unclosed"},
        {"<size=20>big</size> small", "big small"},
    };
    for (const Case& c : literal) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(engine::StripRichText(c.text), c.shown);
    }
    settings.richText = false;
    EXPECT_EQ(LineTexts(engine::LayoutText("<color=red>x</color>", settings, Rect(0, 0, 500, 50), measure)),
              (std::vector<std::string>{"<color=red>x</color>"}));
}
