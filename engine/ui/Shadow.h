#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Vector2.h"
#include "engine/ui/Graphic.h"

namespace engine {

/// Draws a copy of the graphic behind it, offset and in one colour, so text stands out on busy ground.
class Shadow : public Component, public MeshModifier {
public:
    Color effectColor{0.0f, 0.0f, 0.0f, 0.5f};
    /// In canvas units; y up, so (1.5, -1.5) drops the shadow down and right.
    Vector2 effectDistance{1.5f, -1.5f};
    /// The copy fades with the graphic.
    bool useGraphicAlpha = true;

    void ModifyMesh(UiMesh& mesh) const override;

protected:
    /// Adds a copy of the mesh at each offset, in the effect colour, under the original.
    void AddCopies(UiMesh& mesh, const Vector2* offsets, int offsetCount) const;
};

} // namespace engine
