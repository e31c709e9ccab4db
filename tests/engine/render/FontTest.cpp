/*
 * Checks how a font face is found and loaded, how its glyphs are drawn into an atlas texture, and
 * how text is decoded and laid out with them. Fonts come either from Font::Get, which shares one
 * object per style and size, or from Font::Load, which builds a separate one to compare against.
 * The cache and the lists of fonts to load ahead belong to the whole process, so tests that depend
 * on them clear the cache before they start and again when they finish. The load-ahead tests act
 * out two program starts in a row: the first writes a list file, and the second reads it.
 */
#include "engine/render/Font.h"
#include "engine/render/Texture.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "tests/support/ProgramRunner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

using namespace engine;

namespace {

// EXPECT lets the helper return even a null font, since gtest's ASSERT macros need a void
// function. Each caller therefore asserts the pointer itself before using it.
std::shared_ptr<Font> BodyFont() {
    std::shared_ptr<Font> font = Font::Get(FontStyle::Body, 32);
    EXPECT_NE(font, nullptr) << "install fonts-comfortaa or fonts-dejavu-core";
    return font;
}

} // namespace

TEST(Font, EveryStyleFindsAnInstalledFace) {
    for (FontStyle style : {FontStyle::Title, FontStyle::Body, FontStyle::Plain}) {
        std::string path = Font::FindFile(style);
        EXPECT_FALSE(path.empty());
        EXPECT_NE(Font::Get(style, 24), nullptr) << path;
    }
    // Title and Body must resolve to their own faces, while for Plain any installed face will do.
    EXPECT_NE(Font::FindFile(FontStyle::Title).find("LeagueSpartan"), std::string::npos);
    EXPECT_NE(Font::FindFile(FontStyle::Body).find("Comfortaa"), std::string::npos);
}

TEST(Font, MissingFileIsANullFont) {
    EXPECT_EQ(Font::Load("/nonexistent/font.ttf", 20), nullptr);
}

TEST(Font, ADamagedFontFallsBackToTheNextCandidateAndIsTriedOnce) {
    TempFolder resources("floppy-fonts");
    std::filesystem::create_directories(resources.path() + "/fonts");
    std::ofstream(resources.path() + "/fonts/LeagueSpartan-Black.otf") << "not a font at all";
    std::string before = Resources::root();
    Resources::SetRoot(resources.path());
    // Without this, a Title font cached by an earlier test could be returned and the damaged file
    // would never be opened.
    Font::ClearCache();
    LogCapture log;
    std::shared_ptr<Font> title = Font::Get(FontStyle::Title, 30);
    ASSERT_NE(title, nullptr) << "a good font of the list is used";
    EXPECT_NE(title->path().find("/usr/share/fonts"), std::string::npos) << title->path();
    // None of these sizes is cached yet, so each needs the face again. The log count below stays
    // at one only if the failure is remembered for the file, not for one size.
    for (int size = 10; size < 16; ++size) {
        Font::Get(FontStyle::Title, size);
    }
    EXPECT_EQ(log.Count("Cannot open the font"), 1) << "the damaged file is tried once";
    // Put the root back first, then drop the fonts found under the temporary one, so later tests
    // search the usual folders afresh.
    Resources::SetRoot(before);
    Font::ClearCache();
}

TEST(Font, GlyphsAreInkedIntoTheAtlas) {
    auto font = BodyFont();
    ASSERT_TRUE(font);
    const Glyph* a = font->GetGlyph(U'A');
    ASSERT_NE(a, nullptr);
    EXPECT_GT(a->advance, 10.0f);
    EXPECT_GT(a->box.height, 15.0f);
    // The capital sits on the baseline.
    EXPECT_NEAR(a->box.y, 0.0f, 1.5f);
    const Texture& atlas = *font->atlas();
    int inked = 0;
    // The uv corner is a fraction of the atlas, so multiplying by the atlas size gives the glyph's
    // first texel. The box is in pixels at scale 1 and gives the extent to scan.
    int x0 = static_cast<int>(a->uv.x * atlas.width()), y0 = static_cast<int>(a->uv.y * atlas.height());
    for (int y = y0; y < y0 + static_cast<int>(a->box.height); ++y) {
        for (int x = x0; x < x0 + static_cast<int>(a->box.width); ++x) {
            // The low byte of a pixel is its alpha, here the glyph's coverage; only texels more
            // than half covered count as ink.
            inked += (atlas.PixelAt(x, y) & 0xFF) > 128;
        }
    }
    EXPECT_GT(inked, 40);
    // A space still has a glyph, so that it can advance the pen, but its box is empty.
    EXPECT_EQ(font->GetGlyph(U' ')->box.width, 0.0f);
}

// Marks above a capital reach over the font's ascent: the letter must still stand on the baseline with the
// others, not be pushed down by what rises above it.
TEST(Font, GlyphsTallerThanTheAscentStayOnTheBaseline) {
    for (int size : {16, 48, 160}) {
        std::shared_ptr<Font> font = Font::Get(FontStyle::Title, size);
        ASSERT_NE(font, nullptr);
        for (auto [plain, marked] : {std::pair{U'A', U'\u00C4'}, std::pair{U'O', U'\u00D6'}}) {
            // Copied, so the comparison does not depend on this pointer staying good through the
            // next GetGlyph.
            const Glyph letter = *font->GetGlyph(plain);
            const Glyph umlaut = *font->GetGlyph(marked);
            // Guards the premise: with a face whose dots stay under the ascent, the checks below
            // would pass without testing anything.
            ASSERT_GT(umlaut.box.y + umlaut.box.height, font->ascent()) << "the dots rise above the ascent";
            EXPECT_EQ(umlaut.box.y, letter.box.y) << size;
            EXPECT_GT(umlaut.box.height, letter.box.height) << size;
        }
    }
}

TEST(Font, MalformedUtf8ReadsAsReplacementCharacters) {
    struct Case {
        std::string text;
        std::vector<char32_t> expected;
    };
    // Valid sequences join their payload bits: E2 82 AC gives 2, 02 and 2C, which is 0x20AC. An
    // overlong form (C0 AF) or a surrogate (ED A0 80) becomes one replacement for the whole
    // sequence. In E2 28 A1 the lead byte is replaced alone, because 28 does not continue it; the
    // bracket survives and the stray A1 is replaced in turn. The FF literal is split because the
    // hex escape would otherwise take in the letter a.
    const Case cases[] = {
        {"A\xC3\xA9", {U'A', 0xE9}},
        {"\xE2\x82\xAC!", {0x20AC, U'!'}},
        {"\xC3", {0xFFFD}},
        {"\xC0\xAF", {0xFFFD}},
        {"\xED\xA0\x80", {0xFFFD}},
        {"\xFF"
         "a",
         {0xFFFD, U'a'}},
        {"\xE2\x28\xA1", {0xFFFD, U'(', 0xFFFD}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<char32_t> got;
        // The loop has no step of its own: DecodeUtf8 moves the offset past what it read. It must
        // consume at least one byte even on bad input, or this would never end.
        for (std::size_t offset = 0; offset < c.text.size();) {
            got.push_back(Font::DecodeUtf8(c.text, offset));
        }
        EXPECT_EQ(got, c.expected);
    }
}

TEST(Font, LayoutBreaksLinesAndAligns) {
    auto font = BodyFont();
    ASSERT_TRUE(font);
    float wide = font->MeasureWidth("WIDE LINE");
    float narrow = font->MeasureWidth("A");
    ASSERT_GT(wide, narrow * 3);

    for (TextAlignment alignment : {TextAlignment::Left, TextAlignment::Center, TextAlignment::Right}) {
        SCOPED_TRACE(static_cast<int>(alignment));
        TextLayoutSettings settings;
        settings.alignment = alignment;
        TextLayout layout = font->Layout("WIDE LINE\nA", settings);
        ASSERT_EQ(layout.lines.size(), 2u);
        EXPECT_NEAR(layout.width, wide, 0.01f);
        EXPECT_NEAR(layout.height, 2 * font->lineHeight(), 0.01f);
        // y grows upwards, so each further line has a lower baseline.
        EXPECT_NEAR(layout.lines[1].baseline - layout.lines[0].baseline, -font->lineHeight(), 0.01f);
        // The short line is placed within the widest one. With widths 100 and 20, it starts at 0,
        // 40 or 80.
        float expectedX = alignment == TextAlignment::Left     ? 0.0f
                          : alignment == TextAlignment::Center ? (wide - narrow) / 2
                                                               : wide - narrow;
        EXPECT_NEAR(layout.lines[1].x, expectedX, 0.01f);
        const PlacedGlyph& a = layout.glyphs.back();
        EXPECT_EQ(a.codepoint, U'A');
        EXPECT_EQ(a.line, 1);
        // Nine bytes of the first line and the line break at offset 9 come before it.
        EXPECT_EQ(a.byteOffset, 10u);
        EXPECT_LT(a.box.yMax(), layout.lines[0].baseline);
    }
}

TEST(Font, LayoutWrapsAtSpacesAndInsideLongWords) {
    auto font = BodyFont();
    ASSERT_TRUE(font);
    float word = font->MeasureWidth("TAP");
    TextLayoutSettings settings;
    // Room for one word but not for two with a space. Each line must then measure exactly one
    // word, so the space at a break adds no width.
    settings.wrapWidth = word * 1.5f;
    TextLayout wrapped = font->Layout("TAP TAP TAP", settings);
    ASSERT_EQ(wrapped.lines.size(), 3u);
    for (const TextLine& line : wrapped.lines) {
        EXPECT_NEAR(line.width, word, 0.01f);
    }
    // No single word fits now and there is no space to break at, so the break has to fall between
    // letters. No line may come out empty.
    settings.wrapWidth = word * 0.5f;
    TextLayout broken = font->Layout("TAPTAP", settings);
    EXPECT_GE(broken.lines.size(), 3u);
    for (const TextLine& line : broken.lines) {
        EXPECT_LE(line.width, settings.wrapWidth + 0.01f);
        EXPECT_GT(line.width, 0.0f);
    }
    settings.scale = 0.5f;
    // Zero turns wrapping off, so the scaled word stays whole on one line.
    settings.wrapWidth = 0.0f;
    EXPECT_NEAR(font->Layout("TAP", settings).lines[0].width, word * 0.5f, 0.01f);
}

// A size nothing loaded ahead is made in the frame that asks for it: only the characters its texts use are
// rasterised then, so that frame does not wait for a whole alphabet of large glyphs. They are the same
// glyphs.
TEST(Font, ASizeMadeInTheFrameThatAsksRasterisesOnlyTheCharactersItDraws) {
    Font::ClearCache();
    std::shared_ptr<Font> asked = Font::Get(FontStyle::Title, 93);
    std::shared_ptr<Font> whole = Font::Load(Font::FindFile(FontStyle::Title), 93);
    ASSERT_NE(asked, nullptr);
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(asked->atlas()->changedRowsEnd(), 0) << "nothing rasterised before a text asks";
    TextLayout here = asked->Layout("WIN");
    TextLayout there = whole->Layout("WIN");
    ASSERT_EQ(here.glyphs.size(), 3u);
    ASSERT_EQ(there.glyphs.size(), 3u);
    const Texture& a = *asked->atlas();
    const Texture& b = *whole->atlas();
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(here.glyphs[i].box, there.glyphs[i].box);
        // The two atlases may hold the same glyph in different places, so each uv is turned into
        // its own texel origin. Adding a half rounds to nearest; a product of 36.9999 would
        // otherwise be cut to 36.
        int ax = static_cast<int>(here.glyphs[i].uv.x * a.width() + 0.5f);
        int ay = static_cast<int>(here.glyphs[i].uv.y * a.height() + 0.5f);
        int bx = static_cast<int>(there.glyphs[i].uv.x * b.width() + 0.5f);
        int by = static_cast<int>(there.glyphs[i].uv.y * b.height() + 0.5f);
        int differing = 0;
        for (int y = 0; y < static_cast<int>(here.glyphs[i].box.height); ++y) {
            for (int x = 0; x < static_cast<int>(here.glyphs[i].box.width); ++x) {
                differing += a.PixelAt(ax + x, ay + y) != b.PixelAt(bx + x, by + y);
            }
        }
        EXPECT_EQ(differing, 0) << "glyph " << i;
    }
    // Atlas rows fill as glyphs are added, so three letters must reach less than half as far down
    // as the full set.
    EXPECT_LT(asked->atlas()->changedRowsEnd(), whole->atlas()->changedRowsEnd() / 2);
    Font::ClearCache();
}

// A size first asked for after the first frames (a screen's large title) is remembered, and the next start
// loads it on another thread once its first frames are drawn, so the screen does not wait for it.
TEST(Font, FontsFirstAskedForLaterAreRememberedAndLoadedAheadAfterTheNextStartsFirstFrames) {
    TempFolder cache("floppy-font-later");
    std::string list = cache.path() + "/later-fonts.txt";
    Font::ClearCache();
    Font::LoadAheadFrom("");
    Font::LoadLaterAheadFrom(list);
    // Asked for before the first frames are drawn, so it must not appear in the later list.
    ASSERT_NE(Font::Get(FontStyle::Body, 22), nullptr);
    Font::FirstFramesDrawn();
    ASSERT_NE(Font::Get(FontStyle::Title, 77), nullptr);
    Font::Get(FontStyle::Title, 77);
    std::ifstream written(list);
    // Stream buffer iterators keep whitespace, so the line break is compared too.
    std::string text((std::istreambuf_iterator<char>(written)), std::istreambuf_iterator<char>());
    // A line holds the style's number, 0 for Title, and then the size.
    EXPECT_EQ(text, "0 77\n") << "only what came after the first frames, once";

    // Stands in for a new start: the cache is empty and only the list file carries over.
    Font::ClearCache();
    Font::LoadAheadFrom("");
    Font::LoadLaterAheadFrom(list);
    Font::FirstFramesDrawn();
    std::shared_ptr<Font> ahead = Font::Get(FontStyle::Title, 77);
    std::shared_ptr<Font> here = Font::Load(Font::FindFile(FontStyle::Title), 77);
    ASSERT_NE(ahead, nullptr);
    ASSERT_NE(here, nullptr);
    EXPECT_EQ(ahead->atlas()->pixels(), here->atlas()->pixels());
    EXPECT_EQ(Font::Get(FontStyle::Title, 77), ahead);

    // A first start, with nothing remembered, loads the guess instead; asking for a guessed font adds
    // nothing to the list.
    TempFolder fresh("floppy-font-later-guess");
    std::string none = fresh.path() + "/later-fonts.txt";
    Font::ClearCache();
    Font::LoadAheadFrom("");
    Font::LoadLaterAheadFrom(none, {{FontStyle::Title, 79}});
    Font::FirstFramesDrawn();
    std::shared_ptr<Font> guessed = Font::Get(FontStyle::Title, 79);
    ASSERT_NE(guessed, nullptr);
    // A font made on demand would still show 0 here, as nothing has been laid out with it.
    EXPECT_GT(guessed->atlas()->changedRowsEnd(), 0) << "made ahead, its letters already rasterised";
    EXPECT_FALSE(std::filesystem::exists(none));
    Font::LoadLaterAheadFrom("");
    Font::ClearCache();
}

TEST(Font, TheFirstFramesFontsAreRememberedAndLoadedAheadTheSameNextTime) {
    TempFolder cache("floppy-font-list");
    std::string list = cache.path() + "/first-fonts.txt";
    // Damaged lines of an earlier list are passed over; nothing loads ahead from them.
    std::ofstream(list) << "x 5\n3 20\n0 2\n0 40 extra\n\n";
    Font::ClearCache();
    Font::LoadAheadFrom(list);
    ASSERT_NE(Font::Get(FontStyle::Body, 30), nullptr);
    ASSERT_NE(Font::Get(FontStyle::Title, 41), nullptr);
    // A repeated request must not add a second line.
    Font::Get(FontStyle::Body, 30);
    Font::FirstFramesDrawn();
    // Asked for after the first frames, a font is not remembered.
    Font::Get(FontStyle::Plain, 19);
    Font::FirstFramesDrawn();
    std::ifstream written(list);
    std::string text((std::istreambuf_iterator<char>(written)), std::istreambuf_iterator<char>());
    // Lines follow the order of first request, and the damaged ones are gone because the list is
    // written anew.
    EXPECT_EQ(text, "1 30\n0 41\n");

    // The next start loads them on other threads; the fonts are those a load here makes.
    Font::ClearCache();
    Font::LoadAheadFrom(list);
    std::shared_ptr<Font> ahead = Font::Get(FontStyle::Title, 41);
    std::shared_ptr<Font> here = Font::Load(Font::FindFile(FontStyle::Title), 41);
    ASSERT_NE(ahead, nullptr);
    ASSERT_NE(here, nullptr);
    EXPECT_EQ(Font::Get(FontStyle::Title, 41), ahead) << "shared from then on";
    for (char32_t c : std::u32string(U"FLOPPY hoops 0/2 ?!")) {
        const Glyph* a = ahead->GetGlyph(c);
        const Glyph* b = here->GetGlyph(c);
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        // Equal uv values mean that both loads packed their glyphs in the same order, whichever
        // thread did the work.
        EXPECT_EQ(a->uv.x, b->uv.x);
        EXPECT_EQ(a->uv.y, b->uv.y);
        EXPECT_EQ(a->advance, b->advance);
    }
    EXPECT_EQ(ahead->atlas()->pixels(), here->atlas()->pixels());
    Font::FirstFramesDrawn();
    Font::LoadAheadFrom("");
    Font::ClearCache();
}
