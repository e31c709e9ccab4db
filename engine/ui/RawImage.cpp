/*
 * Draws one quad over the rectangle, showing the uvRect part of the texture; without a
 * RectTransform it adds nothing.
 */
#include "engine/ui/RawImage.h"

#include "engine/core/RectTransform.h"

namespace engine {

void RawImage::PopulateMesh(UiMesh& mesh) const {
    RectTransform* rt = rectTransform();
    if (!rt) {
        return;
    }
    Rect r = rt->rect();
    mesh.AddQuad({r.xMin(), r.yMin()}, {r.xMax(), r.yMax()}, {uvRect.xMin(), uvRect.yMin()},
                 {uvRect.xMax(), uvRect.yMax()}, drawColor());
}

} // namespace engine
