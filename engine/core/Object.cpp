/*
 * Gives an object a shared handle that points back at it, so that a reference can outlive the
 * object and read null. While a RemapScope is active on a thread, copying objects and Refs goes
 * through its map, which leads references inside a copied hierarchy to the copies.
 */
#include "engine/core/Object.h"

namespace engine {

namespace detail {

namespace {
thread_local const HandleMap* activeRemap = nullptr;
}

const HandleMap* ActiveRemap() {
    return activeRemap;
}

std::shared_ptr<Handle> Remapped(const std::shared_ptr<Handle>& handle) {
    if (activeRemap && handle) {
        auto found = activeRemap->find(handle.get());
        if (found != activeRemap->end()) {
            return found->second;
        }
    }
    return handle;
}

// Scopes nest: the destructor puts back the map that was active before.
RemapScope::RemapScope(const HandleMap* map) : previous(activeRemap) {
    activeRemap = map;
}
RemapScope::~RemapScope() {
    activeRemap = previous;
}

} // namespace detail

Object::Object() : handle(std::make_shared<detail::Handle>()) {
    handle->target = this;
}

Object::Object(std::shared_ptr<detail::Handle> prepared)
    : handle(prepared ? std::move(prepared) : std::make_shared<detail::Handle>()) {
    handle->target = this;
}

Object::Object(const Object& other) {
    std::shared_ptr<detail::Handle> prepared = detail::Remapped(other.handle);
    // An unchanged handle means no copy was prepared; sharing it would redirect the original's
    // references, so a new one is made.
    handle = prepared != other.handle ? prepared : std::make_shared<detail::Handle>();
    handle->target = this;
}

Object::~Object() {
    if (handle->target == this) {
        handle->target = nullptr;
    }
}

} // namespace engine
