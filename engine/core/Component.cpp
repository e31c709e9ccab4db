/*
 * Connects a behaviour to its owning object and to the World singleton. Name and transform are
 * read through the owner, while enable changes and routines are passed on to World with this
 * component as the key. The owner may be null, as it is in a fresh copy, so the methods that use
 * it check it first.
 */
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace engine {

namespace {
// name() returns a reference, so the answer for an ownerless component needs a string that
// outlives the call.
const std::string NO_NAME;
}

// Lifecycle flags, creation index, cloner and connections start from their defaults, so the copy
// does not inherit the original's event subscriptions.
Component::Component(const Component& other)
    : Object(other), startOrder(other.startOrder), isEnabled(other.isEnabled) {}

Component::~Component() = default;

Transform* Component::transform() const {
    return owner ? owner->transform() : nullptr;
}

const std::string& Component::name() const {
    return owner ? owner->name() : NO_NAME;
}

void Component::SetEnabled(bool enabled) {
    if (isEnabled == enabled) {
        return;
    }
    isEnabled = enabled;
    // The flag is already changed when World is told. Without an owner, or once destroyed, only
    // the flag changes.
    if (owner && !destroyed) {
        World::Get().ComponentEnabledChanged(this);
    }
}

bool Component::isActiveAndEnabled() const {
    return isEnabled && !destroyed && owner && owner->activeInHierarchy();
}

RoutineId Component::StartRoutine(Routine routine) {
    return StartRoutine(std::string(), std::move(routine));
}

RoutineId Component::StartRoutine(std::string name, Routine routine) {
    if (!owner || destroyed || !owner->activeInHierarchy()) {
        // The parameter hides the method of the same name, hence this->name().
        Log::Warning("routine " + name + " not started: " + this->name() + " is inactive");
        return 0;
    }
    return World::Get().StartRoutine(this, std::move(name), std::move(routine));
}

void Component::StopRoutine(std::string_view name) {
    World::Get().StopRoutines(this, name);
}

void Component::StopRoutine(RoutineId id) {
    World::Get().StopRoutine(this, id);
}

void Component::StopAllRoutines() {
    World::Get().StopAllRoutines(this);
}

bool Component::IsRoutineRunning(std::string_view name) const {
    return World::Get().IsRoutineRunning(this, name);
}

bool Component::AnyRoutineRunning() const {
    return World::Get().AnyRoutineRunning(this);
}

} // namespace engine
