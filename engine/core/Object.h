#pragma once

#include <memory>
#include <unordered_map>

namespace engine {

class Object;

namespace detail {

/// Shared by an object and every Ref to it; `target` becomes null the moment the object is destroyed.
struct Handle {
    Object* target = nullptr;
};

using HandleMap = std::unordered_map<const Handle*, std::shared_ptr<Handle>>;

/// While a hierarchy is copied, handles of the original map to handles of the copies.
const HandleMap* ActiveRemap();
std::shared_ptr<Handle> Remapped(const std::shared_ptr<Handle>& handle);

class RemapScope {
public:
    explicit RemapScope(const HandleMap* map);
    ~RemapScope();
    RemapScope(const RemapScope&) = delete;
    RemapScope& operator=(const RemapScope&) = delete;

private:
    const HandleMap* previous;
};

} // namespace detail

/// Base of everything a Ref can point to: game objects and components.
class Object {
public:
    Object();
    virtual ~Object();
    /// A copy is a new object; while a hierarchy is instantiated it takes the handle prepared for it.
    Object(const Object& other);
    Object& operator=(const Object&) = delete;

    /// False from the moment the object is destroyed.
    bool alive() const { return handle->target == this; }
    const std::shared_ptr<detail::Handle>& GetHandle() const { return handle; }

protected:
    /// Takes a handle prepared ahead, so references to the object can be made before it exists.
    explicit Object(std::shared_ptr<detail::Handle> prepared);
    /// Makes every Ref to this object read null.
    void Invalidate() { handle->target = nullptr; }

private:
    std::shared_ptr<detail::Handle> handle;
};

/// A weak reference to an object that may be destroyed before the reference is: reads null from then on.
/// References inside a hierarchy that is instantiated are remapped to the copies.
template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : handle(object ? object->GetHandle() : nullptr) {}
    Ref(T& object) : handle(object.GetHandle()) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
        : handle(detail::Remapped(other.RawHandle())) {}
    Ref(const Ref& other) : handle(detail::Remapped(other.handle)) {}
    Ref(Ref&& other) noexcept = default;
    Ref& operator=(const Ref& other) {
        handle = detail::Remapped(other.handle);
        return *this;
    }
    Ref& operator=(Ref&& other) noexcept = default;
    Ref& operator=(T* object) {
        handle = object ? object->GetHandle() : nullptr;
        return *this;
    }

    T* get() const { return handle && handle->target ? static_cast<T*>(handle->target) : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& other) const { return get() == other.get(); }
    bool operator==(const T* other) const { return get() == other; }

    const std::shared_ptr<detail::Handle>& RawHandle() const { return handle; }

private:
    std::shared_ptr<detail::Handle> handle;
};

} // namespace engine
