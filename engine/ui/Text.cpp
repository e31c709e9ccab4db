/*
 * Turns a string into glyph quads in two cached stages. layout() places the characters in canvas
 * units and is made again only when text, font, settings or rectangle change. PopulateMesh turns
 * that layout into quads from a font whose pixel size follows the canvas scale, and keeps them
 * until the layout version, that font or the tint changes. The caches are mutable because both
 * stages run from const methods.
 */
#include "engine/ui/Text.h"

#include "engine/core/RectTransform.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {

namespace {

// Fonts are measured at one size and scaled, so a best fit tries sizes without making atlases.
constexpr int MEASURE_PIXELS = 64;
// Larger text is still drawn, from glyphs of this size scaled up.
constexpr int MAX_DRAW_PIXELS = 256;

// These characters get no quad, though they keep their place and advance in the layout.
bool Invisible(char32_t c) {
    return c < 0x20 || c == 0x7F || c == U' ';
}

// Reads metrics at MEASURE_PIXELS and scales them linearly, so widths at size 48 are exactly twice
// those at 24. Without a font it falls back to fixed shares of an em.
class FontMeasure : public TextMeasure {
public:
    explicit FontMeasure(FontStyle style) : font(Font::Get(style, MEASURE_PIXELS)) {}

    float Ascent(float size) const override {
        return (font ? font->ascent() : 0.8f * MEASURE_PIXELS) * Scale(size);
    }
    float Descent(float size) const override {
        return (font ? font->descent() : 0.2f * MEASURE_PIXELS) * Scale(size);
    }
    float LineHeight(float size) const override {
        return (font ? font->lineHeight() : 1.2f * MEASURE_PIXELS) * Scale(size);
    }
    float Advance(char32_t c, float size) const override {
        if (c == U'\t') {
            // A tab is a fixed four spaces wide, not a jump to a tab stop.
            return 4.0f * Advance(U' ', size);
        }
        if (c < 0x20 || c == 0x7F) {
            return 0.0f;
        }
        // Without a font the text still lays out, at an even half an em a character.
        const Glyph* glyph = font ? font->GetGlyph(c) : nullptr;
        return (glyph ? glyph->advance : 0.5f * MEASURE_PIXELS) * Scale(size);
    }
    bool hasFont() const { return font != nullptr; }

private:
    static float Scale(float size) { return size / static_cast<float>(MEASURE_PIXELS); }
    std::shared_ptr<Font> font;
};

// One measure per style, made on first use and kept. The font is asked for only then, so a null
// result also stays.
const FontMeasure& MeasureFor(FontStyle style) {
    static std::array<std::unique_ptr<FontMeasure>, 3> measures;
    auto& slot = measures[static_cast<std::size_t>(style) % measures.size()];
    if (!slot) {
        slot = std::make_unique<FontMeasure>(style);
    }
    return *slot;
}

} // namespace

// layout() compares this copy to spot changes, so a new field that affects the layout must be
// passed on here or edits to it go unnoticed.
TextSettings Text::Settings() const {
    TextSettings settings;
    settings.fontSize = fontSize;
    settings.color = color;
    settings.alignment = alignment;
    settings.wrap = wrap;
    settings.truncate = truncate;
    settings.richText = richText;
    settings.lineSpacing = lineSpacing;
    settings.bestFit = bestFit;
    settings.minSize = minSize;
    settings.maxSize = maxSize;
    return settings;
}

const TextMeasure& Text::measure() const {
    return MeasureFor(font);
}

const TextLayoutResult& Text::layout() const {
    // Compared field by field, so an unchanged text is not copied to find out.
    RectTransform* rt = rectTransform();
    Rect rect = rt ? rt->rect() : Rect{};
    TextSettings settings = Settings();
    if (!cached || cachedKey.text != text || cachedKey.font != font || !(cachedKey.settings == settings) ||
        !(cachedKey.rect == rect)) {
        cachedLayout = LayoutText(text, settings, rect, measure());
        cachedKey = {text, font, settings, rect};
        cached = true;
        // Starts at 0 like meshLayoutVersion, so the first layout already differs and forces the
        // first quads.
        ++layoutVersion;
    }
    return cachedLayout;
}

// Lays the text out afresh in a huge rectangle and bypasses the cache, so asking for it does not
// disturb layout() or the quads. Explicit newlines still count.
Vector2 Text::preferredSize() const {
    TextSettings settings = Settings();
    settings.wrap = false;
    settings.truncate = false;
    settings.bestFit = false;
    TextLayoutResult free = LayoutText(text, settings, Rect(0, 0, 1e6f, 1e6f), measure());
    return {free.width, free.height};
}

std::shared_ptr<Font> Text::DrawFont() const {
    const TextLayoutResult& laid = layout();
    // Size tags can exceed the base size, and the atlas has to suit the largest glyph: at scale
    // 1.5, text of 24 with a tag of 40 asks for 60 pixels.
    float largest = laid.fontSize;
    for (const LaidGlyph& glyph : laid.glyphs) {
        largest = std::max(largest, glyph.size);
    }
    Canvas* root = canvas();
    float scale = root ? root->scaleFactor() : 1.0f;
    int pixels = std::clamp(static_cast<int>(std::lround(largest * scale)), 4, MAX_DRAW_PIXELS);
    return Font::Get(font, pixels);
}

std::shared_ptr<Texture> Text::mainTexture() const {
    // The same choice as in PopulateMesh, so the quads' texture coordinates belong to this atlas.
    std::shared_ptr<Font> drawn = DrawFont();
    return drawn ? drawn->atlas() : nullptr;
}

void Text::PopulateMesh(UiMesh& mesh) const {
    const TextLayoutResult& laid = layout();
    if (laid.glyphs.empty()) {
        return;
    }
    std::shared_ptr<Font> drawn = DrawFont();
    if (!drawn) {
        return;
    }
    // The quads are made again only when the layout, the font drawn from or the tint changed.
    if (meshLayoutVersion != layoutVersion || meshFont.lock() != drawn || !(meshTint == tint)) {
        cachedMesh.Clear();
        AddGlyphQuads(laid, *drawn, cachedMesh);
        meshLayoutVersion = layoutVersion;
        // Held weakly, so the cache does not keep an unused font alive; an expired one fails the
        // comparison and the quads are rebuilt.
        meshFont = drawn;
        meshTint = tint;
    }
    // The mesh may already hold vertices, so the cached indices, which count from 0, are moved up
    // by this many.
    auto first = static_cast<std::uint16_t>(mesh.vertices.size());
    mesh.vertices.insert(mesh.vertices.end(), cachedMesh.vertices.begin(), cachedMesh.vertices.end());
    for (std::uint16_t index : cachedMesh.indices) {
        mesh.indices.push_back(static_cast<std::uint16_t>(first + index));
    }
}

void Text::AddGlyphQuads(const TextLayoutResult& laid, Font& drawn, UiMesh& mesh) const {
    float pixels = static_cast<float>(drawn.pixelSize());
    for (const LaidGlyph& laidGlyph : laid.glyphs) {
        if (Invisible(laidGlyph.codePoint)) {
            continue;
        }
        const Glyph* glyph = drawn.GetGlyph(laidGlyph.codePoint);
        // A glyph without an area has nothing to draw.
        if (!glyph || glyph->box.width <= 0.0f || glyph->box.height <= 0.0f) {
            continue;
        }
        // Turns atlas pixels into canvas units: text of size 24 drawn from a 36 pixel font uses k
        // = 2/3.
        float k = laidGlyph.size / pixels;
        Vector2 min{laidGlyph.x + glyph->box.x * k, laidGlyph.baseline + glyph->box.y * k};
        Vector2 max{min.x + glyph->box.width * k, min.y + glyph->box.height * k};
        // The tint is applied here and not in the layout, so a tint change rebuilds quads without
        // breaking lines again.
        mesh.AddQuad(min, max, {glyph->uv.xMin(), glyph->uv.yMin()}, {glyph->uv.xMax(), glyph->uv.yMax()},
                     laidGlyph.color * tint);
    }
}

} // namespace engine
