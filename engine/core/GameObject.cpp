/*
 * Implements scene objects that own their components and reach parents and children through their
 * transform. World creates the objects, lists them and carries out destruction; this code forwards
 * to it and reports attached components and changes of activity. An object's own active flag is
 * kept apart from its state in the hierarchy, which also depends on its ancestors. Tree-wide
 * operations recurse through the transform's children, so they need the transform to be attached
 * first.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

#include <algorithm>

namespace engine {

GameObject* GameObject::Create(std::string name, Transform* parent) {
    return World::Get().NewObject(std::move(name), false, parent);
}

GameObject* GameObject::CreateUI(std::string name, Transform* parent) {
    return World::Get().NewObject(std::move(name), true, parent);
}

// Walks World's whole list and returns the first match in that order, so with duplicate names the
// earlier entry wins. Inactive objects are not found.
GameObject* GameObject::Find(std::string_view name) {
    for (const auto& object : World::Get().objects()) {
        if (!object->destroyed && object->hierarchyActive && object->objectName == name) {
            return object.get();
        }
    }
    return nullptr;
}

GameObject::GameObject(std::string name, std::shared_ptr<detail::Handle> prepared)
    : Object(std::move(prepared)), objectName(std::move(name)) {}

// The vector's own destructor promises no order of destruction, hence the explicit loop.
GameObject::~GameObject() {
    // Components go last to first, so the transform outlives the rest.
    while (!componentList.empty()) {
        componentList.pop_back();
    }
}

void GameObject::SetActive(bool active) {
    if (selfActive == active || destroyed) {
        return;
    }
    // The flag is recorded even under an inactive parent, but World is told only when the parent
    // is active, since otherwise the object's state in the hierarchy does not change. For example,
    // SetActive(true) on a child of an inactive parent stops after setting the flag.
    selfActive = active;
    Transform* parent = objectTransform ? objectTransform->parent() : nullptr;
    bool parentActive = !parent || parent->gameObject()->hierarchyActive;
    if (!parentActive) {
        return;
    }
    if (active) {
        World::Get().ObjectBecameActive(this);
    } else {
        World::Get().ObjectBecameInactive(this);
    }
}

void GameObject::SetLayer(int layer) {
    ENGINE_ASSERT(layer >= 0 && layer <= 31, "a layer outside 0 to 31");
    // Tested again after the assert, so a bad layer is refused with the old one kept even where
    // the assert does not halt the program.
    if (layer < 0 || layer > 31) {
        Log::Error("layer " + std::to_string(layer) + " is outside 0 to 31; " + objectName + " keeps layer " +
                   std::to_string(objectLayer));
        return;
    }
    objectLayer = layer;
}

// Inactive children are included too. A layer out of range is refused, and logged, separately for
// each object in the subtree.
void GameObject::SetLayerRecursively(int layer) {
    SetLayer(layer);
    for (Transform* child : objectTransform->Children()) {
        child->gameObject()->SetLayerRecursively(layer);
    }
}

GameObject* GameObject::ParentObject() const {
    Transform* parent = objectTransform ? objectTransform->parent() : nullptr;
    return parent ? parent->gameObject() : nullptr;
}

RectTransform* GameObject::rectTransform() const {
    return objectTransform ? objectTransform->AsRectTransform() : nullptr;
}

// Only the root's flag counts, so an object moved under another root takes that root's answer. Its
// own flag is used when it has no transform.
bool GameObject::dontDestroyOnLoad() const {
    const Transform* top = objectTransform ? objectTransform->root() : nullptr;
    return top ? top->gameObject()->keepOnLoad : keepOnLoad;
}

// Takes ownership of the component; the raw pointer is fetched first because the move empties the
// unique_ptr. The first Transform becomes the object's transform and returns without being
// reported to World; other components are reported once their owner and cloner are set.
Component* GameObject::Attach(std::unique_ptr<Component> component, Component::Cloner cloner) {
    Component* raw = component.get();
    raw->owner = this;
    raw->cloner = cloner;
    componentList.push_back(std::move(component));
    if (auto* t = dynamic_cast<Transform*>(raw); t && !objectTransform) {
        objectTransform = t;
        return raw;
    }
    World::Get().Attached(raw);
    return raw;
}

// Depth first: an object's own components come before those of its children, and an inactive
// object cuts off its whole subtree unless includeInactive is set. With firstOnly, out must be
// empty at the start, because a non-empty out is taken as a match found and ends the search after
// the first child.
void GameObject::CollectInChildren(std::vector<Component*>& out, bool includeInactive, bool firstOnly,
                                   bool (*matches)(Component*)) const {
    if (!includeInactive && !hierarchyActive) {
        return;
    }
    for (const auto& c : componentList) {
        if (c->alive() && matches(c.get())) {
            out.push_back(c.get());
            if (firstOnly) {
                return;
            }
        }
    }
    for (Transform* child : objectTransform->Children()) {
        child->gameObject()->CollectInChildren(out, includeInactive, firstOnly, matches);
        if (firstOnly && !out.empty()) {
            return;
        }
    }
}

void DontDestroyOnLoad(GameObject* object) {
    ENGINE_ASSERT(object, "DontDestroyOnLoad of no object");
    if (!object) {
        return;
    }
    // The mark goes on the root, where dontDestroyOnLoad() looks for it, so calling this on a
    // child covers the whole tree.
    object->transform()->root()->gameObject()->keepOnLoad = true;
}

void Destroy(GameObject* object) {
    if (object) {
        World::Get().Destroy(object);
    }
}

void Destroy(Component* component) {
    if (component) {
        World::Get().Destroy(component);
    }
}

} // namespace engine
