#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerEventData.h"

namespace engine {
class ScrollRect;
class Transform;
} // namespace engine

/// Snaps a horizontal scroll view to whole pages: while dragged it tracks the nearest page, and once the
/// released view has slowed below `velocityCutoff` it glides onto that page.
class ScrollSnapper : public engine::Component, public engine::IDragHandler, public engine::IEndDragHandler {
public:
    engine::Ref<engine::ScrollRect> myScrollRect;
    engine::Ref<engine::Transform> scrollviewContent;
    float snapSpeed = 30.0f;
    float velocityCutoff = 30.0f;
    /// Pages in the view.
    int numElements = 5;
    bool isDragging = false;
    bool startLerping = false;
    /// Normalised positions, 0 for the first page and 1 for the last.
    float wantedPosition = 1.0f;
    float currentPosition = 1.0f;
    float increment = 0.25f;
    /// The page snapped to, 0-based.
    int elementIndexToSnapTo = 0;
    bool shouldScroll = true;

    void Start() override;
    void Update() override;
    void OnDrag(engine::PointerEventData& data) override;
    void OnEndDrag(engine::PointerEventData& data) override;

    /// Jumps to page `index` (0-based, clamped) at once.
    void SnapToIndex(int index);
    int GetScrollIndex() const { return elementIndexToSnapTo; }
    void SetScrollIndex(int index) { elementIndexToSnapTo = index; }
    /// False stops the view's movement and switches it off.
    void SetShouldScroll(bool val);
    bool IsLerping() const { return startLerping; }
    int GetElementIndex() const { return numElements - elementIndexToSnapTo; }

private:
    void ComputeIncrement();
    /// The nearest page to where the view is now.
    void TrackNearestPage();
};
