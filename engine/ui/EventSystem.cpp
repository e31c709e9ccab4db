/*
 * Turns the polled pointer into events on interface objects. Update picks Press, Move or Release
 * for the frame; each finds the object under the pointer with Raycast, and EnterExit keeps the
 * hovered chain in step. The state of the press lives in data, which is handed to the handlers, so
 * the order of its writes and the calls matters. Hovered objects are held as Ref and checked
 * before use, since they may be gone by the next frame.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

#include <algorithm>

namespace engine {

namespace {

std::vector<EventSystem*> systems;

// The target comes first and its outermost ancestor last; a null target gives an empty chain.
std::vector<GameObject*> Chain(GameObject* target) {
    std::vector<GameObject*> chain;
    for (GameObject* o = target; o; o = o->ParentObject()) {
        chain.push_back(o);
    }
    return chain;
}

} // namespace

EventSystem* EventSystem::current() {
    for (auto it = systems.rbegin(); it != systems.rend(); ++it) {
        if ((*it)->isActiveAndEnabled()) {
            return *it;
        }
    }
    return nullptr;
}

EventSystem::~EventSystem() {
    std::erase(systems, this);
}

void EventSystem::OnEnable() {
    // Erasing first moves a system that is enabled again to the back, where current() looks first.
    std::erase(systems, this);
    systems.push_back(this);
}

void EventSystem::OnDisable() {
    std::erase(systems, this);
    // A press that was going on ends without a click.
    if (pressActive && data.dragging) {
        // Sent before data is reset, so the handler still sees the drag it is ending.
        Execute<IEndDragHandler>(data.pointerDrag.get(), [this](IEndDragHandler& h) { h.OnEndDrag(data); });
    }
    pressActive = false;
    data = PointerEventData{};
    EnterExit(nullptr);
}

void EventSystem::OnDestroy() {
    std::erase(systems, this);
}

void EventSystem::SetSelectedGameObject(GameObject* object) {
    GameObject* previous = selected.get();
    if (previous == object) {
        return;
    }
    // Stored before any handler runs, so a handler that asks for the selection sees the new one.
    // If OnDeselect selects something else, the check below skips the OnSelect that no longer
    // applies.
    selected = object;
    if (previous) {
        Execute<IDeselectHandler>(previous, [](IDeselectHandler& h) { h.OnDeselect(); });
    }
    if (object && selected.get() == object) {
        Execute<ISelectHandler>(object, [](ISelectHandler& h) { h.OnSelect(); });
    }
}

std::vector<EventSystem::RaycastResult> EventSystem::RaycastAll(Vector2 pixel) {
    std::vector<RaycastResult> hits;
    std::vector<Canvas*> canvases = Canvas::ActiveCanvases();
    for (auto canvas = canvases.rbegin(); canvas != canvases.rend(); ++canvas) {
        Vector2 point = (*canvas)->ScreenToCanvas(pixel);
        // Without the press scale, so a held button that is drawn smaller does not slip from under
        // a pointer at its edge.
        std::vector<Canvas::Element> elements = (*canvas)->CollectElements(false);
        // Last drawn is topmost, so walking backwards puts the front element first, which is the
        // one Raycast takes.
        for (auto e = elements.rbegin(); e != elements.rend(); ++e) {
            if (!e->graphic || !e->graphic->raycastTarget) {
                continue;
            }
            if (e->clipped && !(point.x >= e->clip.xMin() && point.x <= e->clip.xMax() &&
                                point.y >= e->clip.yMin() && point.y <= e->clip.yMax())) {
                continue;
            }
            Vector2 local;
            if (Canvas::ToLocal(e->matrix, point, local) && e->graphic->HitTestLocal(local)) {
                hits.push_back({e->graphic->gameObject(), e->graphic, *canvas});
            }
        }
    }
    return hits;
}

GameObject* EventSystem::Raycast(Vector2 pixel) {
    std::vector<RaycastResult> hits = RaycastAll(pixel);
    return hits.empty() ? nullptr : hits.front().gameObject;
}

bool EventSystem::IsPointerOverGameObject() const {
    return Raycast(Input::pointerPosition()) != nullptr;
}

// Only the difference between the two chains is told. Going from child B to child C of the same
// parent A, B gets an exit and C an enter, while A hears nothing. Exits run from the inside out,
// enters from the outside in.
void EventSystem::EnterExit(GameObject* target) {
    std::vector<GameObject*> next = Chain(target);
    std::vector<GameObject*> previous;
    for (const Ref<GameObject>& o : hovered) {
        if (o) {
            previous.push_back(o.get());
        }
    }
    data.pointerEnter = target;
    for (GameObject* o : previous) {
        if (std::find(next.begin(), next.end(), o) == next.end()) {
            Execute<IPointerExitHandler>(o, [this](IPointerExitHandler& h) { h.OnPointerExit(data); });
        }
    }
    for (auto it = next.rbegin(); it != next.rend(); ++it) {
        if (std::find(previous.begin(), previous.end(), *it) == previous.end()) {
            Execute<IPointerEnterHandler>(*it, [this](IPointerEnterHandler& h) { h.OnPointerEnter(data); });
        }
    }
    hovered.clear();
    for (GameObject* o : next) {
        hovered.emplace_back(o);
    }
}

void EventSystem::Update() {
    Vector2 position = Input::pointerPosition();
    bool wentDown = Input::PointerWentDown();
    bool wentUp = Input::PointerWentUp();
    if (wentDown && wentUp) {
        // Both in one frame: a quick tap, or the end of one press and the start of the next.
        if (Input::PointerHeld()) {
            Release(position);
            Press(position);
        } else {
            Press(position);
            Release(position);
        }
    } else if (wentDown) {
        // The end of the earlier press was not seen, so it is closed at its last known position,
        // not where the new one starts.
        if (pressActive) {
            Release(data.position);
        }
        Press(position);
    } else if (wentUp) {
        // A release without an active press is ignored, for instance after OnDisable has cancelled
        // it.
        if (pressActive) {
            Release(position);
        }
    } else if (pressActive || position != data.position) {
        Move(position);
    }
}

void EventSystem::Press(Vector2 position) {
    data.position = position;
    data.delta = {};
    data.pressPosition = position;
    data.used = false;
    data.dragging = false;
    GameObject* hit = Raycast(position);
    // Hover is brought up to date first, so an object newly under the pointer gets its enter
    // before its down.
    EnterExit(hit);

    // Pressing anything but the selected object deselects it; a button or a field selects itself.
    if (GetEventHandler<ISelectHandler>(hit) != selected.get()) {
        SetSelectedGameObject(nullptr);
    }
    GameObject* pressed = GetEventHandler<IPointerDownHandler>(hit);
    if (pressed) {
        Execute<IPointerDownHandler>(pressed, [this](IPointerDownHandler& h) { h.OnPointerDown(data); });
    } else {
        // An object that handles only clicks is still remembered, because Release compares it with
        // the click handler found there.
        pressed = GetEventHandler<IPointerClickHandler>(hit);
    }
    data.pointerPress = pressed;
    data.rawPointerPress = hit;
    data.eligibleForClick = true;
    data.pointerDrag = GetEventHandler<IDragHandler>(hit);
    if (GameObject* drag = data.pointerDrag.get()) {
        Execute<IInitializePotentialDragHandler>(
            drag, [this](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data); });
    }
    pressActive = true;
}

void EventSystem::Move(Vector2 position) {
    data.delta = position - data.position;
    data.position = position;
    // A held pointer that has not moved keeps its hover, which saves a raycast.
    if (data.delta != Vector2{} || !pressActive) {
        EnterExit(Raycast(position));
    }
    if (!pressActive) {
        return;
    }
    GameObject* drag = data.pointerDrag.get();
    // The distance counts from where the press began, not from the last frame. With a threshold of
    // 10, going from (100, 100) to (106, 108) is exactly 10 and starts the drag.
    if (drag && !data.dragging && Vector2::Distance(position, data.pressPosition) >= pixelDragThreshold) {
        Execute<IBeginDragHandler>(drag, [this](IBeginDragHandler& h) { h.OnBeginDrag(data); });
        data.dragging = true;
        // The drag takes the press over: what was pressed is released without a click.
        if (data.pointerPress.get() != drag) {
            Execute<IPointerUpHandler>(data.pointerPress.get(),
                                       [this](IPointerUpHandler& h) { h.OnPointerUp(data); });
            data.eligibleForClick = false;
            data.pointerPress = nullptr;
            data.rawPointerPress = nullptr;
        }
    }
    if (data.dragging && data.delta != Vector2{}) {
        Execute<IDragHandler>(data.pointerDrag.get(), [this](IDragHandler& h) { h.OnDrag(data); });
    }
}

void EventSystem::Release(Vector2 position) {
    // The last stretch of movement goes through Move first, so it can still start or continue a
    // drag and update the hover.
    if (position != data.position) {
        Move(position);
    }
    data.delta = {};
    GameObject* pressed = data.pointerPress.get();
    Execute<IPointerUpHandler>(pressed, [this](IPointerUpHandler& h) { h.OnPointerUp(data); });
    GameObject* hit = Raycast(position);
    // A click needs the release to lead to the same object as the press. The order for handlers is
    // up, click, end of drag.
    if (pressed && data.eligibleForClick && GetEventHandler<IPointerClickHandler>(hit) == pressed) {
        Execute<IPointerClickHandler>(pressed, [this](IPointerClickHandler& h) { h.OnPointerClick(data); });
    }
    if (data.dragging) {
        Execute<IEndDragHandler>(data.pointerDrag.get(), [this](IEndDragHandler& h) { h.OnEndDrag(data); });
    }
    // Cleared only after the handlers above have read it, and before the exits below are sent.
    data.pointerPress = nullptr;
    data.rawPointerPress = nullptr;
    data.pointerDrag = nullptr;
    data.eligibleForClick = false;
    data.dragging = false;
    pressActive = false;
    // A finger that lifts is over nothing any more; a mouse stays where it is.
    EnterExit(Input::touchCount() > 0 ? nullptr : hit);
}

} // namespace engine
