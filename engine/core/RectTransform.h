#pragma once

#include "engine/core/Rect.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector2.h"

#include <cstdint>

namespace engine {

/// The transform of an interface element: a rectangle placed by anchors in its parent's rectangle.
/// The local position stays the truth, so plain position and scale animations keep working;
/// the anchored position is the pivot's offset from the anchors' reference point. When the parent's
/// rectangle changes (a taller screen), UpdateAnchoring moves the element so its anchored position holds.
class RectTransform : public Transform {
public:
    RectTransform() { isRect = true; }
    /// Copies the settings and the placement; the copy works its rectangle out afresh.
    RectTransform(const RectTransform& other);

    Vector2 anchorMin() const { return minAnchor; }
    void SetAnchorMin(Vector2 anchor);
    Vector2 anchorMax() const { return maxAnchor; }
    void SetAnchorMax(Vector2 anchor);
    /// Sets both anchors to one point.
    void SetAnchors(Vector2 min, Vector2 max);
    Vector2 pivot() const { return pivotPoint; }
    void SetPivot(Vector2 pivot);
    /// Size relative to the rectangle between the anchors.
    Vector2 sizeDelta() const { return deltaSize; }
    void SetSizeDelta(Vector2 size);
    Vector2 anchoredPosition() const;
    void SetAnchoredPosition(Vector2 position);

    /// This element's rectangle in its own local space (the pivot at the origin). Kept until something that
    /// can change a rectangle changes (World::layoutVersion).
    Rect rect() const;
    /// The parent's rectangle in the parent's local space; a zero rectangle when the parent has none.
    Rect parentRect() const;

    /// Keeps the anchored position across a change of the parent's rectangle since the element was last
    /// placed. The canvas calls it on every element, parents first, each frame it draws or is hit tested.
    void UpdateAnchoring();

private:
    Vector2 AnchorReference(const Rect& parent) const;
    /// The parent rectangle the local position was made for.
    Rect PlacementRect() const;

    Vector2 minAnchor{0.5f, 0.5f};
    Vector2 maxAnchor{0.5f, 0.5f};
    Vector2 pivotPoint{0.5f, 0.5f};
    Vector2 deltaSize{100.0f, 100.0f};
    Rect placedIn;
    const Transform* placedUnder = nullptr;
    mutable Rect keptRect;
    /// The layout version keptRect was worked out at; 0 for never.
    mutable std::uint64_t keptRectVersion = 0;
};

} // namespace engine
