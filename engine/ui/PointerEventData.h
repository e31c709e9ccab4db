#pragma once

#include "engine/core/Object.h"
#include "engine/core/Vector2.h"

namespace engine {

class GameObject;

/// The one pointer the interface follows, as handlers see it. Positions are pixels of the portrait frame,
/// origin bottom left.
struct PointerEventData {
    Vector2 position;
    /// Movement since the last event, in pixels.
    Vector2 delta;
    Vector2 pressPosition;
    /// The topmost raycast target under the pointer now, or null.
    Ref<GameObject> pointerEnter;
    /// The object that took the press (it gets the release and, inside it, the click).
    Ref<GameObject> pointerPress;
    /// The raycast target the press went down on.
    Ref<GameObject> rawPointerPress;
    /// The object that takes drag events for this press.
    Ref<GameObject> pointerDrag;
    bool dragging = false;
    bool eligibleForClick = false;
    /// Set by a handler to keep the event from being handled further.
    bool used = false;
};

class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& data) = 0;
};
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& data) = 0;
};
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& data) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& data) = 0;
};
/// A press and a release on the same object.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& data) = 0;
};
/// Called on the press, before any drag, on the object that would take the drag.
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& data) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& data) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& data) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& data) = 0;
};
/// Told when the event system selects or deselects the object.
class ISelectHandler {
public:
    virtual ~ISelectHandler() = default;
    virtual void OnSelect() = 0;
};
class IDeselectHandler {
public:
    virtual ~IDeselectHandler() = default;
    virtual void OnDeselect() = 0;
};

} // namespace engine
