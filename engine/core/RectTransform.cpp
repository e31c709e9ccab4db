#include "engine/core/RectTransform.h"

namespace engine {

void RectTransform::SetAnchorMin(Vector2 anchor) { SetAnchors(anchor, maxAnchor); }

void RectTransform::SetAnchorMax(Vector2 anchor) { SetAnchors(minAnchor, anchor); }

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    Vector2 anchored = anchoredPosition();
    minAnchor = min;
    maxAnchor = max;
    SetAnchoredPosition(anchored);
}

void RectTransform::SetPivot(Vector2 pivot) {
    Vector2 anchored = anchoredPosition();
    pivotPoint = pivot;
    SetAnchoredPosition(anchored);
}

void RectTransform::SetSizeDelta(Vector2 size) {
    Vector2 anchored = anchoredPosition();
    deltaSize = size;
    SetAnchoredPosition(anchored);
}

Rect RectTransform::parentRect() const {
    auto* parentRectTransform = dynamic_cast<RectTransform*>(parent());
    return parentRectTransform ? parentRectTransform->rect() : Rect{};
}

Rect RectTransform::rect() const {
    Rect p = parentRect();
    Vector2 size{p.width * (maxAnchor.x - minAnchor.x) + deltaSize.x,
                 p.height * (maxAnchor.y - minAnchor.y) + deltaSize.y};
    return {-pivotPoint.x * size.x, -pivotPoint.y * size.y, size.x, size.y};
}

Vector2 RectTransform::AnchorReference() const {
    // Where the pivot sits when the anchored position is zero.
    Rect p = parentRect();
    Vector2 anchorLo{p.x + p.width * minAnchor.x, p.y + p.height * minAnchor.y};
    Vector2 anchorHi{p.x + p.width * maxAnchor.x, p.y + p.height * maxAnchor.y};
    return {anchorLo.x + (anchorHi.x - anchorLo.x) * pivotPoint.x,
            anchorLo.y + (anchorHi.y - anchorLo.y) * pivotPoint.y};
}

Vector2 RectTransform::anchoredPosition() const {
    Vector2 reference = AnchorReference();
    Vector3 local = localPosition();
    return {local.x - reference.x, local.y - reference.y};
}

void RectTransform::SetAnchoredPosition(Vector2 position) {
    Vector2 reference = AnchorReference();
    Vector3 local = localPosition();
    SetLocalPosition({reference.x + position.x, reference.y + position.y, local.z});
}

} // namespace engine
