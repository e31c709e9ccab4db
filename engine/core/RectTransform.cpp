/*
 * Places an element by turning an anchored offset into a local position and back. Both directions
 * go through AnchorReference; the local position is what is stored, together with the parent and
 * parent rectangle it was made for. Setters read the anchored position, change a setting, then
 * write the position back, so the offset survives. Rectangles are cached against the World's
 * layout version, which a setter advances through LayoutChanged when its value differs.
 */
#include "engine/core/RectTransform.h"
#include "engine/core/World.h"

namespace engine {

// The cached rectangle and its version are left at their defaults, so the copy starts without a
// kept result.
RectTransform::RectTransform(const RectTransform& other)
    : Transform(other), minAnchor(other.minAnchor), maxAnchor(other.maxAnchor), pivotPoint(other.pivotPoint),
      deltaSize(other.deltaSize), placedIn(other.placedIn), placedUnder(other.placedUnder) {}

void RectTransform::SetAnchorMin(Vector2 anchor) {
    SetAnchors(anchor, maxAnchor);
}

void RectTransform::SetAnchorMax(Vector2 anchor) {
    SetAnchors(minAnchor, anchor);
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    // Must be read before the anchors change, because it is computed from them.
    Vector2 anchored = anchoredPosition();
    if (min != minAnchor || max != maxAnchor) {
        World::Get().LayoutChanged();
    }
    minAnchor = min;
    maxAnchor = max;
    SetAnchoredPosition(anchored);
}

void RectTransform::SetPivot(Vector2 pivot) {
    Vector2 anchored = anchoredPosition();
    if (pivot != pivotPoint) {
        World::Get().LayoutChanged();
    }
    pivotPoint = pivot;
    SetAnchoredPosition(anchored);
}

void RectTransform::SetSizeDelta(Vector2 size) {
    Vector2 anchored = anchoredPosition();
    if (size != deltaSize) {
        World::Get().LayoutChanged();
    }
    deltaSize = size;
    SetAnchoredPosition(anchored);
}

Rect RectTransform::parentRect() const {
    const Transform* above = parent();
    const RectTransform* parentRectTransform = above ? above->AsRectTransform() : nullptr;
    // Without a rectangle above, the zero rectangle makes the size equal sizeDelta and puts the
    // anchor reference at the origin.
    return parentRectTransform ? parentRectTransform->rect() : Rect{};
}

Rect RectTransform::rect() const {
    std::uint64_t version = World::Get().layoutVersion();
    if (keptRectVersion != version) {
        Rect p = parentRect();
        // A parent 800 wide with anchors 0 and 1 and a delta of -20 gives 780; a pivot of 0.5 then
        // starts the rectangle at x = -390.
        Vector2 size{p.width * (maxAnchor.x - minAnchor.x) + deltaSize.x,
                     p.height * (maxAnchor.y - minAnchor.y) + deltaSize.y};
        keptRect = {-pivotPoint.x * size.x, -pivotPoint.y * size.y, size.x, size.y};
        keptRectVersion = version;
    }
    return keptRect;
}

Rect RectTransform::PlacementRect() const {
    // After a change of parent the local position belongs to the new parent as it is.
    return placedUnder == parent() ? placedIn : parentRect();
}

void RectTransform::UpdateAnchoring() {
    // Under a new parent only the placement is recorded; the local position is left alone.
    if (placedUnder != parent()) {
        placedUnder = parent();
        placedIn = parentRect();
        return;
    }
    if (parentRect() != placedIn) {
        // Not a no-op: the read uses the old parent rectangle and the write the current one. With
        // anchors at 0 and a left edge moving from -400 to -500, local x -380 means offset 20 and
        // becomes -480.
        SetAnchoredPosition(anchoredPosition());
    }
}

Vector2 RectTransform::AnchorReference(const Rect& p) const {
    // Where the pivot sits when the anchored position is zero.
    Vector2 anchorLo{p.x + p.width * minAnchor.x, p.y + p.height * minAnchor.y};
    Vector2 anchorHi{p.x + p.width * maxAnchor.x, p.y + p.height * maxAnchor.y};
    return {anchorLo.x + (anchorHi.x - anchorLo.x) * pivotPoint.x,
            anchorLo.y + (anchorHi.y - anchorLo.y) * pivotPoint.y};
}

Vector2 RectTransform::anchoredPosition() const {
    Vector2 reference = AnchorReference(PlacementRect());
    Vector3 local = localPosition();
    return {local.x - reference.x, local.y - reference.y};
}

void RectTransform::SetAnchoredPosition(Vector2 position) {
    placedUnder = parent();
    placedIn = parentRect();
    Vector2 reference = AnchorReference(placedIn);
    Vector3 local = localPosition();
    // Depth is carried over, as anchoring works in x and y alone.
    SetLocalPosition({reference.x + position.x, reference.y + position.y, local.z});
}

} // namespace engine
