#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace engine {

class Component;
class Transform;
class RectTransform;

/// A named object in a scene: one Transform (a RectTransform for interface elements) and its components.
/// Objects are owned by the scene; create them with Create and remove them with Destroy.
class GameObject : public Object {
public:
    /// A new active object under `parent` (a root of the loaded scene when null).
    static GameObject* Create(std::string name, Transform* parent = nullptr);
    /// A new interface element: its transform is a RectTransform.
    static GameObject* CreateUI(std::string name, Transform* parent = nullptr);
    /// An active object of the loaded scenes with this name, or null.
    static GameObject* Find(std::string_view name);

    ~GameObject() override;
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& name() const { return objectName; }
    void SetName(std::string name) { objectName = std::move(name); }
    bool activeSelf() const { return selfActive; }
    bool activeInHierarchy() const { return hierarchyActive; }
    void SetActive(bool active);
    /// Physics layer, 0 to 31.
    int layer() const { return objectLayer; }
    void SetLayer(int layer);
    /// Sets the layer of this object and all its descendants.
    void SetLayerRecursively(int layer);

    Transform* transform() const { return objectTransform; }
    /// The RectTransform of an interface element, else null.
    RectTransform* rectTransform() const;

    template <class T, class... Args> T* AddComponent(Args&&... args);
    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    /// This object's component or the first found depth-first among its descendants.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;

    const std::vector<std::unique_ptr<Component>>& components() const { return componentList; }
    bool dontDestroyOnLoad() const;
    /// The object of this object's parent transform, or null for a root.
    GameObject* ParentObject() const;

private:
    friend class World;
    friend class Component;
    friend void DontDestroyOnLoad(GameObject* object);
    GameObject(std::string name, std::shared_ptr<detail::Handle> prepared);

    Component* Attach(std::unique_ptr<Component> component, Component::Cloner cloner);
    void CollectInChildren(std::vector<Component*>& out, bool includeInactive, bool firstOnly,
                           bool (*matches)(Component*)) const;

    std::string objectName;
    bool selfActive = true;
    bool hierarchyActive = true;
    bool destroyed = false;
    bool keepOnLoad = false;
    int objectLayer = 0;
    Transform* objectTransform = nullptr;
    std::vector<std::unique_ptr<Component>> componentList;
};

/// Marks an object (its root) to survive scene loads.
void DontDestroyOnLoad(GameObject* object);
/// Deactivates at once; frees at the end of the frame. Refs read null from now on.
void Destroy(GameObject* object);
void Destroy(Component* component);

} // namespace engine

namespace engine {

template <class T> T* Component::GetComponent() const {
    return owner ? owner->GetComponent<T>() : nullptr;
}

namespace detail {
template <class T> std::unique_ptr<Component> CloneComponent(const Component& source) {
    if constexpr (std::is_copy_constructible_v<T>) {
        return std::make_unique<T>(static_cast<const T&>(source));
    } else {
        return nullptr;
    }
}

inline constexpr std::ptrdiff_t NOT_CASTABLE = PTRDIFF_MIN;

/// dynamic_cast<T*>(component), remembered per concrete type: a cast from one concrete type to T always
/// moves the pointer by the same amount, and the lookups run in per-frame code over many components.
template <class T> T* ComponentCast(Component* component) {
    if constexpr (std::is_same_v<std::remove_cv_t<T>, Component>) {
        return component;
    } else {
        struct Kept {
            const std::type_info* type = nullptr;
            std::ptrdiff_t offset = NOT_CASTABLE;
        };
        // Some concrete types per T, placed by a hash of their type_info's address.
        static thread_local std::array<Kept, 32> kept;
        const std::type_info* type = &typeid(*component);
        std::uint64_t hash =
            static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(type)) * 0x9E3779B97F4A7C15ull;
        Kept& slot = kept[hash >> 59];
        if (slot.type != type) {
            T* cast = dynamic_cast<T*>(component);
            slot.type = type;
            slot.offset = cast
                              ? reinterpret_cast<const char*>(cast) - reinterpret_cast<const char*>(component)
                              : NOT_CASTABLE;
        }
        if (slot.offset == NOT_CASTABLE) {
            return nullptr;
        }
        return reinterpret_cast<T*>(reinterpret_cast<char*>(component) + slot.offset);
    }
}
} // namespace detail

template <class T, class... Args> T* GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component");
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    Attach(std::move(component), &detail::CloneComponent<T>);
    return raw;
}

template <class T> T* GameObject::GetComponent() const {
    for (const auto& c : componentList) {
        if (c->alive()) {
            if (T* found = detail::ComponentCast<T>(c.get())) {
                return found;
            }
        }
    }
    return nullptr;
}

template <class T> std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : componentList) {
        if (c->alive()) {
            if (T* found = detail::ComponentCast<T>(c.get())) {
                out.push_back(found);
            }
        }
    }
    return out;
}

template <class T> T* GameObject::GetComponentInChildren(bool includeInactive) const {
    std::vector<Component*> out;
    CollectInChildren(out, includeInactive, true,
                      [](Component* c) { return detail::ComponentCast<T>(c) != nullptr; });
    return out.empty() ? nullptr : detail::ComponentCast<T>(out.front());
}

template <class T> std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<Component*> out;
    CollectInChildren(out, includeInactive, false,
                      [](Component* c) { return detail::ComponentCast<T>(c) != nullptr; });
    std::vector<T*> typed;
    typed.reserve(out.size());
    for (Component* c : out) {
        typed.push_back(detail::ComponentCast<T>(c));
    }
    return typed;
}

template <class T> T* GameObject::GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->ParentObject()) {
        if (T* found = o->GetComponent<T>()) {
            return found;
        }
    }
    return nullptr;
}

} // namespace engine

// Nearly every user of an object touches its transform.
#include "engine/core/Transform.h"
