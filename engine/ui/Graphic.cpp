/*
 * Gives drawable elements their defaults: one quad over the rectangle in the tinted colour, and a
 * hit test against that same rectangle. Without a RectTransform nothing is drawn and no point
 * hits.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/RectTransform.h"
#include "engine/ui/Canvas.h"

namespace engine {

RectTransform* Graphic::rectTransform() const {
    return gameObject() ? gameObject()->rectTransform() : nullptr;
}

Canvas* Graphic::canvas() const {
    return Canvas::RootOf(transform());
}

void Graphic::PopulateMesh(UiMesh& mesh) const {
    RectTransform* rt = rectTransform();
    if (!rt) {
        return;
    }
    Rect r = rt->rect();
    mesh.AddQuad({r.xMin(), r.yMin()}, {r.xMax(), r.yMax()}, {0, 0}, {1, 1}, drawColor());
}

bool Graphic::HitTestLocal(Vector2 point) const {
    RectTransform* rt = rectTransform();
    if (!rt) {
        return false;
    }
    Rect r = rt->rect();
    // All four edges count as inside.
    return point.x >= r.xMin() && point.x <= r.xMax() && point.y >= r.yMin() && point.y <= r.yMax();
}

} // namespace engine
