#pragma once

// Text in the world: a name tag over a character, the countdown, a word of encouragement.
//
//   auto* label = object->AddComponent<engine::TextMesh>();
//   label->SetText("GO !!!");
//   label->SetCharacterSize(1.2f);                 // world units between lines
//   label->SetAnchor(engine::TextAnchor::MiddleCenter);
//   label->SetColor({1, 1, 1, 0.5f});              // fades the glyphs, not the material
//
// The glyphs are quads in the object's xy plane, readable from a camera looking along +z, cut from the
// font's glyph atlas. A text mesh is a mesh renderer: it is found among an object's renderers and its
// material can be swapped or copied like theirs. The mesh is rebuilt when text or settings change.

#include "engine/core/Color.h"
#include "engine/core/Rect.h"
#include "engine/render/Font.h"
#include "engine/render/MeshRenderer.h"

#include <memory>
#include <string>

namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

class TextMesh : public MeshRenderer {
public:
    TextMesh();
    TextMesh(const TextMesh& other);

    const std::string& text() const { return content; }
    void SetText(std::string text);
    const Color& color() const { return tint; }
    void SetColor(const Color& color);
    FontStyle fontStyle() const { return style; }
    void SetFontStyle(FontStyle style);
    /// The font's raster size in pixels: sharper when larger.
    int fontPixelSize() const { return pixelSize; }
    void SetFontPixelSize(int pixels);
    /// World units from one baseline to the next.
    float characterSize() const { return lineSize; }
    void SetCharacterSize(float size);
    TextAnchor anchor() const { return textAnchor; }
    void SetAnchor(TextAnchor anchor);
    TextAlignment alignment() const { return textAlignment; }
    void SetAlignment(TextAlignment alignment);
    float lineSpacing() const { return spacing; }
    void SetLineSpacing(float spacing);
    /// Wrap width in world units; 0 keeps lines whole.
    float wrapWidth() const { return wrap; }
    void SetWrapWidth(float width);

    /// The text laid out in local units, before the anchor moves it.
    const TextLayout& layout();
    /// The inked glyphs' box in the object's local xy plane, after the anchor; zero for empty text.
    Rect localBounds();
    /// The block's top-left corner in local units after the anchor.
    Vector2 blockOrigin();

    void PrepareDraw() override;

private:
    void Rebuild();
    void Recolour();

    std::string content;
    Color tint = Color::white();
    FontStyle style = FontStyle::Title;
    int pixelSize = 64;
    float lineSize = 1.0f;
    TextAnchor textAnchor = TextAnchor::MiddleCenter;
    TextAlignment textAlignment = TextAlignment::Center;
    float spacing = 1.0f;
    float wrap = 0.0f;
    bool dirty = true;
    bool colourDirty = false;
    TextLayout laidOut;
    Vector2 origin;
    std::shared_ptr<Font> font;
    const Texture* materialAtlas = nullptr;
};

} // namespace engine
