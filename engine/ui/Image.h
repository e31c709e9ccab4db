#pragma once

#include "engine/ui/Graphic.h"

#include <memory>

namespace engine {

class Sprite;

/// A sprite (or plain colour) over the element's rectangle: stretched, nine-sliced, or filled part way.
class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    /// Where a fill starts: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top;
    /// Radial360 0 bottom, 1 right, 2 top, 3 left.
    enum FillOrigin { ORIGIN_LEFT = 0, ORIGIN_RIGHT = 1, ORIGIN_BOTTOM = 0, ORIGIN_TOP = 1 };

    /// Null draws the plain colour.
    std::shared_ptr<Sprite> sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    /// The shown part of a filled image, 0 to 1.
    float fillAmount = 1.0f;
    bool fillClockwise = true;
    /// Sliced images: draw the middle (false leaves a frame).
    bool fillCenter = true;
    /// Simple images keep the sprite's proportions inside the rectangle.
    bool preserveAspect = false;
    /// Sliced borders are drawn this many times smaller (2 halves the corners).
    float pixelsPerUnitMultiplier = 1.0f;

    void PopulateMesh(UiMesh& mesh) const override;
    std::shared_ptr<Texture> mainTexture() const override;
    /// Sizes the rectangle to the sprite's own size.
    void SetNativeSize();

    /// Puts the sprite over `rect`: sliced when it has borders and the type is Sliced or Filled.
    static void AddSprite(UiMesh& mesh, const Sprite* sprite, const Rect& rect, bool sliced, bool fillCenter,
                          float borderScale, Color color);
    /// Keeps the part of the mesh a fill shows.
    static void ApplyFill(UiMesh& mesh, const Rect& rect, FillMethod method, int origin, float amount,
                          bool clockwise);
};

} // namespace engine
