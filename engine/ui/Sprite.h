#pragma once

#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"

#include <memory>

namespace engine {

class Texture;

/// Borders of a sprite in its pixels, kept unstretched when the sprite is drawn sliced.
struct SpriteBorder {
    float left = 0.0f;
    float bottom = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    bool empty() const { return left <= 0.0f && bottom <= 0.0f && right <= 0.0f && top <= 0.0f; }
};

/// A picture, or a part of one, for an Image, with the borders of nine-slice drawing.
class Sprite {
public:
    /// The whole texture (or `pixels`, from its top left) as a sprite; null when the texture is.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, SpriteBorder border = {},
                                          float pixelsPerUnit = 1.0f, Rect pixels = {});
    /// A white rounded rectangle for panels and buttons, sliced so any size keeps its corners round:
    /// `radius` in canvas units, drawn at `pixelsPerUnit` pixels a unit for crisp edges.
    static std::shared_ptr<Sprite> RoundedRect(float radius, float pixelsPerUnit = 3.0f);
    /// A white disc, for dots and round icons.
    static std::shared_ptr<Sprite> Circle(float radius, float pixelsPerUnit = 3.0f);

    const std::shared_ptr<Texture>& texture() const { return picture; }
    /// In pixels from the texture's top left.
    Rect pixelRect() const;
    const SpriteBorder& border() const { return borders; }
    /// Pixels of the picture per canvas unit.
    float pixelsPerUnit() const { return density; }
    /// The picture's size in canvas units.
    Vector2 size() const {
        Rect r = pixelRect();
        return {r.width / density, r.height / density};
    }
    /// A point of the picture (0 to 1 across the sprite, y up) as a texture coordinate (v from the top).
    Vector2 Uv(Vector2 point) const;

private:
    std::shared_ptr<Texture> picture;
    Rect pixels;
    // The whole texture: its size is read when first needed, so a picture made later is not made for it.
    bool whole = false;
    SpriteBorder borders;
    float density = 1.0f;
};

} // namespace engine
