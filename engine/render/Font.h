#pragma once

// Fonts rasterised by FreeType into one glyph atlas per font and size, with UTF-8 layout and measurement,
// shared by text in the world (TextMesh) and interface texts.
//
//   std::shared_ptr<engine::Font> font = engine::Font::Get(engine::FontStyle::Title, 48);   // 48 pixels
//   engine::TextLayoutSettings settings;
//   settings.scale = 0.5f;                 // layout units per font pixel: draws this font at 24 units
//   settings.wrapWidth = 300.0f;           // wrap at spaces; 0 keeps every line whole
//   settings.alignment = engine::TextAlignment::Center;
//   engine::TextLayout layout = font->Layout("GAME\nOVER", settings);
//   for (const engine::PlacedGlyph& g : layout.glyphs) { /* a quad g.box with g.uv from font->atlas() */ }
//
// Layout coordinates: the origin is the top-left corner of the text block, x to the right, y up, so every
// glyph box lies below y = 0. Lines are aligned inside the block, whose width is the wrap width when set,
// else the widest line. Every glyph keeps the byte offset of its character in the input, so a caller can
// colour ranges (rich-text tags) after stripping them. No kerning is applied.
// Fonts are found at run time among Debian's font packages; a missing font is an error in the log and a
// null result, never a crash. Fonts need no window.

#include "engine/core/Rect.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

class Texture;

/// Title: a heavy display face (League Spartan Black). Body: a bold rounded face (Comfortaa Bold).
/// Plain: DejaVu Sans Bold, also the fallback of the other two.
enum class FontStyle { Title, Body, Plain };

enum class TextAlignment { Left, Center, Right };

struct Glyph {
    char32_t codepoint = 0;
    /// Pen advance in font pixels.
    float advance = 0.0f;
    /// The inked box relative to the pen on the baseline, in font pixels, y up. Empty for spaces.
    Rect box;
    /// Where the glyph lies in the atlas, 0 to 1, v from the top of the picture.
    Rect uv;
};

struct TextLayoutSettings {
    /// Layout units per font pixel.
    float scale = 1.0f;
    /// Lines longer than this (in layout units) wrap at spaces, or inside a word too long for a line.
    /// 0: no wrapping, only line breaks.
    float wrapWidth = 0.0f;
    TextAlignment alignment = TextAlignment::Left;
    /// Multiplies the font's line height.
    float lineSpacing = 1.0f;
};

struct PlacedGlyph {
    char32_t codepoint = 0;
    /// In layout units, see the note at the top of this file.
    Rect box;
    Rect uv;
    /// Offset in the input of the character's first byte.
    std::size_t byteOffset = 0;
    int line = 0;
};

struct TextLine {
    /// Width of the line's characters without trailing spaces, in layout units.
    float width = 0.0f;
    /// Left edge of the line in the block after alignment.
    float x = 0.0f;
    /// The baseline's y (negative: below the top of the block).
    float baseline = 0.0f;
    std::size_t beginByte = 0;
    std::size_t endByte = 0;
};

struct TextLayout {
    std::vector<PlacedGlyph> glyphs;
    std::vector<TextLine> lines;
    /// The block: the alignment width and the lines' total height, in layout units.
    float width = 0.0f;
    float height = 0.0f;
    float lineHeight = 0.0f;
    /// The union of the inked glyph boxes; zero when nothing is inked.
    Rect inkBounds;
};

class Font {
public:
    /// The shared font of this style at this pixel size (clamped to 4..512), loaded at first use from the
    /// first candidate file that opens; null with an error logged (once) when none does. Main thread only.
    static std::shared_ptr<Font> Get(FontStyle style, int pixelSize);
    /// A font from a file, its printable ASCII already rasterised; null with an error logged when it cannot
    /// be opened.
    static std::shared_ptr<Font> Load(const std::string& path, int pixelSize);
    /// The font file used for a style: the first of its faces found in the resources folder's "fonts",
    /// then under /usr/share/fonts and ~/.local/share/fonts, then the fallback; "" when none is there.
    static std::string FindFile(FontStyle style);
    /// Every installed file for a style, in the order FindFile tries them, the fallback's last.
    static std::vector<std::string> CandidateFiles(FontStyle style);
    /// Frees every cached font (shutdown, tests), after any still being loaded ahead.
    static void ClearCache();
    /// Keeps in `file` which fonts the first frames of a run draw with, and begins loading the fonts it
    /// names from an earlier run on background threads at once, so the first frame finds them ready. Where
    /// the file holds none (the first start), the `guess` is loaded ahead instead; an empty `file` keeps
    /// nothing. Call it once at start, after the resources folder is set.
    static void LoadAheadFrom(const std::string& file,
                              const std::vector<std::pair<FontStyle, int>>& guess = {});
    /// Keeps in `file` the fonts first asked for after the first frames (the large titles of screens that
    /// come later); those an earlier run asked for are loaded on a background thread once the first frames
    /// are drawn, so the frame that first shows one does not wait for it. Where the file holds none (the
    /// first start), the `guess` is loaded then instead, and kept in the file with the first size it lacks.
    /// An empty `file` keeps nothing. Call it once at start.
    static void LoadLaterAheadFrom(const std::string& file,
                                   const std::vector<std::pair<FontStyle, int>>& guess = {});
    /// The first frames are drawn: the fonts asked for until now are written to LoadAheadFrom's file when
    /// they differ from what it held, and those loaded ahead but not asked for are let go. Later calls do
    /// nothing.
    /// `framesFollow` is false when the drawing ends there (the later fonts are then not loaded).
    static void FirstFramesDrawn(bool framesFollow = true);

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    int pixelSize() const { return size; }
    /// Above and below the baseline, in font pixels (descent is positive).
    float ascent() const { return fontAscent; }
    float descent() const { return fontDescent; }
    /// Distance between baselines, in font pixels.
    float lineHeight() const { return fontLineHeight; }
    const std::string& path() const { return filePath; }

    /// The glyph of a character, rasterised into the atlas at first use. A character the font lacks
    /// gives '?'; null only when the atlas is full.
    const Glyph* GetGlyph(char32_t codepoint);
    /// Rasterises these characters now (a menu's texts before the first frame).
    void Prepare(std::string_view utf8);
    /// The atlas holding every glyph rasterised so far: white, with the coverage in alpha.
    const std::shared_ptr<Texture>& atlas() const { return atlasTexture; }

    TextLayout Layout(std::string_view utf8, const TextLayoutSettings& settings = {});
    /// Width of the widest line, in font pixels times `scale`, without wrapping.
    float MeasureWidth(std::string_view utf8, float scale = 1.0f);

    /// Decodes one UTF-8 character at `offset`, moving it on; malformed bytes read as U+FFFD, one byte each.
    static char32_t DecodeUtf8(std::string_view text, std::size_t& offset);

private:
    Font() = default;
    static std::shared_ptr<Font> Open(const std::string& path, int pixelSize, bool prepareAscii);
    bool Pack(int width, int height, int& x, int& y);

    void* face = nullptr;
    int size = 0;
    float fontAscent = 0.0f;
    float fontDescent = 0.0f;
    float fontLineHeight = 0.0f;
    std::string filePath;
    std::unordered_map<char32_t, Glyph> glyphs;
    std::shared_ptr<Texture> atlasTexture;
    int shelfX = 0;
    int shelfY = 0;
    int shelfHeight = 0;
    bool atlasFullReported = false;
};

} // namespace engine
