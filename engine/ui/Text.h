#pragma once

#include "engine/render/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiMesh.h"

#include <memory>
#include <string>

namespace engine {

/// A text over the element's rectangle: UTF-8, sized in canvas units, aligned, wrapped at spaces, with
/// rich-text colour and size tags and an optional best fit. Drawn from the font's glyph atlas at the
/// canvas's pixel scale, so it stays crisp at any window size. Works headless: layout needs no window.
class Text : public Graphic {
public:
    std::string text;
    FontStyle font = FontStyle::Body;
    /// Canvas units from one line to the next at a line spacing of 1, roughly.
    float fontSize = 24.0f;
    TextAnchor alignment = TextAnchor::UpperLeft;
    /// Long lines break at spaces to stay inside the rectangle; false lets them run past its sides.
    bool wrap = true;
    /// Lines below the rectangle are left out; false lets them run past its bottom.
    bool truncate = false;
    bool richText = true;
    float lineSpacing = 1.0f;
    /// Shrinks or grows the text to the largest whole size from minSize to maxSize that fits.
    bool bestFit = false;
    int minSize = 10;
    int maxSize = 40;

    /// Lines and glyph places for the current text and rectangle (made again when either changes).
    const TextLayoutResult& layout() const;
    /// The metrics the layout uses for this text's font.
    const TextMeasure& measure() const;
    /// The size the text takes without wrapping, in canvas units.
    Vector2 preferredSize() const;

    void PopulateMesh(UiMesh& mesh) const override;
    std::shared_ptr<Texture> mainTexture() const override;

private:
    struct LayoutKey {
        std::string text;
        FontStyle font = FontStyle::Body;
        TextSettings settings;
        Rect rect;
        bool operator==(const LayoutKey&) const = default;
    };
    /// The layout settings made of this text's fields.
    TextSettings Settings() const;
    /// The font the glyphs are drawn from: its pixel size follows the canvas's scale.
    std::shared_ptr<Font> DrawFont() const;
    void AddGlyphQuads(const TextLayoutResult& laid, Font& drawn, UiMesh& mesh) const;

    mutable LayoutKey cachedKey;
    mutable TextLayoutResult cachedLayout;
    mutable bool cached = false;
    /// Counts the layouts made, so the glyphs' quads are kept while the layout and the font stay.
    mutable std::uint64_t layoutVersion = 0;
    mutable UiMesh cachedMesh;
    mutable std::uint64_t meshLayoutVersion = 0;
    mutable std::weak_ptr<Font> meshFont;
    mutable Color meshTint;
};

} // namespace engine
