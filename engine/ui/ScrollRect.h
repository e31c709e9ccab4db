#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

class RectTransform;

/// A view that the pointer drags its content through: horizontal by default, content wider than the
/// viewport. Released, the content runs on by inertia and slows down; pulled past an edge it stretches
/// and springs back. Other components on the same object (a page snapper) get the same drag events.
class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    /// The moving part; a child of the viewport.
    Ref<RectTransform> content;
    /// The visible window; this object's own rectangle when empty.
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = false;
    MovementType movementType = MovementType::Elastic;
    /// Seconds the content takes to spring back from past an edge.
    float elasticity = 0.1f;
    bool inertia = true;
    /// The share of the velocity left after one second of free running.
    float decelerationRate = 0.135f;
    /// Raised when the content moves, with the normalised position.
    Event<Vector2> onValueChanged;

    /// Content units per second (in the viewport's space).
    Vector2 velocity() const { return currentVelocity; }
    void SetVelocity(Vector2 velocity) { currentVelocity = velocity; }
    void StopMovement() { currentVelocity = {}; }
    bool dragging() const { return isDragging; }

    /// 0 with the content's left edge at the viewport's left edge, 1 with the right edges together.
    float horizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float value);
    /// 0 at the bottom, 1 at the top.
    float verticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float value);
    Vector2 normalizedPosition() const {
        return {horizontalNormalizedPosition(), verticalNormalizedPosition()};
    }
    void SetNormalizedPosition(Vector2 value);

    void OnDisable() override;
    void LateUpdate() override;

    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;

private:
    struct Bounds {
        Vector2 min;
        Vector2 max;
        Vector2 size() const { return max - min; }
    };
    RectTransform* View() const;
    /// Content and viewport bounds in the viewport's space; false without content.
    bool GetBounds(Bounds& contentBounds, Bounds& viewBounds) const;
    Vector2 CalculateOffset(Vector2 delta) const;
    bool PointerInView(const PointerEventData& data, Vector2& local) const;
    void SetContentAnchoredPosition(Vector2 position);
    void SetNormalized(int axis, float value);
    float Normalized(int axis) const;

    Vector2 currentVelocity;
    Vector2 pointerStartLocal;
    Vector2 contentStartPosition;
    Vector2 previousPosition;
    bool isDragging = false;
    bool hasPrevious = false;
};

} // namespace engine
