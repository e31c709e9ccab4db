/*
 * Makes an outline by handing AddCopies eight offsets, four along the axes and four diagonal, with
 * opaque black as the default colour.
 */
#include "engine/ui/Outline.h"

namespace engine {

Outline::Outline() {
    effectDistance = {1.5f, 1.5f};
    effectColor = {0.0f, 0.0f, 0.0f, 1.0f};
}

void Outline::ModifyMesh(UiMesh& mesh) const {
    // Eight directions make a round outline even when it is thick.
    float dx = effectDistance.x;
    float dy = effectDistance.y;
    // Scaling by about one over root two keeps diagonal copies as far out as straight ones: 1.5
    // becomes 1.06.
    float diagonalX = dx * 0.7071f;
    float diagonalY = dy * 0.7071f;
    const Vector2 offsets[8] = {{dx, 0},
                                {-dx, 0},
                                {0, dy},
                                {0, -dy},
                                {diagonalX, diagonalY},
                                {-diagonalX, diagonalY},
                                {diagonalX, -diagonalY},
                                {-diagonalX, -diagonalY}};
    AddCopies(mesh, offsets, 8);
}

} // namespace engine
