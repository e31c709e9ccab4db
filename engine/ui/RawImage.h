#pragma once

#include "engine/core/Rect.h"
#include "engine/ui/Graphic.h"

#include <memory>

namespace engine {

/// A whole texture over the element's rectangle: pictures made in code, video frames.
class RawImage : public Graphic {
public:
    /// Null draws the plain colour.
    std::shared_ptr<Texture> texture;
    /// The part of the texture shown, 0 to 1, v from the top.
    Rect uvRect{0.0f, 0.0f, 1.0f, 1.0f};

    void PopulateMesh(UiMesh& mesh) const override;
    std::shared_ptr<Texture> mainTexture() const override { return texture; }
};

} // namespace engine
