/*
 * Creates hierarchies in two ways: by running a template's builder, or by having the World copy a
 * live object. Both log an error and return null when the source is unusable.
 */
#include "engine/core/Prefab.h"
#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

GameObject* Instantiate(const Prefab& prefab, Transform* parent) {
    ENGINE_ASSERT(prefab.valid(), "an empty template is instantiated");
    // Calling an empty std::function would throw, so execution that passes the assert stops here.
    if (!prefab.valid()) {
        Log::Error("cannot instantiate the empty template " +
                   (prefab.name().empty() ? "(unnamed)" : prefab.name()));
        return nullptr;
    }
    // Lives until the builder has returned, so it covers the whole build.
    ConstructionScope construction;
    return prefab.builder(parent);
}

GameObject* Instantiate(const GameObject& original, Transform* parent) {
    ENGINE_ASSERT(original.alive(), "a destroyed object is instantiated");
    if (!original.alive()) {
        Log::Error("cannot instantiate the destroyed object " + original.name());
        return nullptr;
    }
    return World::Get().Copy(original, parent);
}

} // namespace engine
