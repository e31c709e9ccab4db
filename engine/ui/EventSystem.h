#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerEventData.h"

#include <vector>

namespace engine {

class Canvas;
class Graphic;

/// Routes the one pointer to the interface: the topmost raycast target under it takes the press (the
/// first object from it up through its parents that handles each event), a release on the object that
/// took the press is a click, and a move past the drag threshold turns the press into a drag. A second
/// finger is ignored until the first lifts. There is one current event system; the latest enabled wins.
class EventSystem : public Component {
public:
    static EventSystem* current();

    /// The object selected by the last press on a button or an input field, or null.
    GameObject* selectedGameObject() const { return selected.get(); }
    /// Selects an object (null deselects), telling the old one and the new one.
    void SetSelectedGameObject(GameObject* object);

    /// How far, in pixels, the pointer moves from its press before a drag begins.
    float pixelDragThreshold = 10.0f;

    struct RaycastResult {
        GameObject* gameObject = nullptr;
        Graphic* graphic = nullptr;
        Canvas* canvas = nullptr;
    };
    /// Every raycast target under the pixel, topmost first.
    static std::vector<RaycastResult> RaycastAll(Vector2 pixel);
    /// The topmost raycast target under the pixel, or null.
    static GameObject* Raycast(Vector2 pixel);
    /// Whether the pointer is over some raycast target of the interface.
    bool IsPointerOverGameObject() const;
    /// The pointer as handlers see it.
    const PointerEventData& pointer() const { return data; }

    EventSystem() = default;
    EventSystem(const EventSystem& other) = default;
    ~EventSystem() override;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

    /// The first object from `object` up through its parents with an enabled handler of this kind.
    template <class Handler> static GameObject* GetEventHandler(GameObject* object);
    /// Calls `call` on every enabled handler of this kind on the object; false when there was none.
    template <class Handler, class Call> static bool Execute(GameObject* object, Call call);

private:
    void Press(Vector2 position);
    void Move(Vector2 position);
    void Release(Vector2 position);
    void EnterExit(GameObject* target);

    PointerEventData data;
    Ref<GameObject> selected;
    /// The objects the pointer is over now, from the target up to its root.
    std::vector<Ref<GameObject>> hovered;
    bool pressActive = false;
};

} // namespace engine

namespace engine {

template <class Handler> GameObject* EventSystem::GetEventHandler(GameObject* object) {
    for (GameObject* o = object; o; o = o->ParentObject()) {
        for (const auto& component : o->components()) {
            if (component->isActiveAndEnabled() && dynamic_cast<Handler*>(component.get())) {
                return o;
            }
        }
    }
    return nullptr;
}

template <class Handler, class Call> bool EventSystem::Execute(GameObject* object, Call call) {
    if (!object || !object->alive()) {
        return false;
    }
    // A handler may add or destroy components; call those that were there, while they live.
    std::vector<Ref<Component>> targets;
    for (const auto& component : object->components()) {
        if (dynamic_cast<Handler*>(component.get())) {
            targets.emplace_back(component.get());
        }
    }
    bool handled = false;
    for (const Ref<Component>& target : targets) {
        Component* component = target.get();
        if (component && component->isActiveAndEnabled()) {
            call(*dynamic_cast<Handler*>(component));
            handled = true;
        }
    }
    return handled;
}

} // namespace engine
