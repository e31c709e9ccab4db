#pragma once

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class GameObject;
class Transform;
class Collider;
struct Collision;

using RoutineId = std::uint64_t;

/// Behaviour attached to a GameObject. The lifecycle: Awake once the object is active in the hierarchy,
/// OnEnable after it and at every re-activation, Start once before the first FixedUpdate or Update
/// (lower startOrder first, then creation order), OnDisable when deactivated, OnDestroy when freed.
class Component : public Object {
public:
    Component() = default;
    /// Copies settings only; the copy belongs to no object until Instantiate attaches it.
    Component(const Component& other);
    ~Component() override;

    GameObject* gameObject() const { return owner; }
    Transform* transform() const;
    const std::string& name() const;

    bool enabled() const { return isEnabled; }
    void SetEnabled(bool enabled);
    /// Enabled, on an object active in the hierarchy, and not destroyed.
    bool isActiveAndEnabled() const;

    template <class T> T* GetComponent() const;

    /// Runs the routine at once up to its first wait. Returns 0 when the object is inactive.
    RoutineId StartRoutine(Routine routine);
    RoutineId StartRoutine(std::string name, Routine routine);
    /// Stops every routine of this component started under `name`.
    void StopRoutine(std::string_view name);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();
    bool IsRoutineRunning(std::string_view name) const;
    /// Whether any routine of this component, named or not, is still running.
    bool AnyRoutineRunning() const;

    /// Subscribes to an event for as long as this component lives: the subscription ends the moment the
    /// component is destroyed, so an event that outlives it never calls it, not even later in an invoke.
    template <class... Args, class Handler> void Listen(Event<Args...>& event, Handler&& handler) {
        connections.push_back(event.Connect(std::forward<Handler>(handler)));
    }

    /// Start order among components: lower starts first; ties go by creation order.
    int startOrder = 0;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The per-frame hooks do nothing here; a component whose class leaves one out is not called for it
    // again after the first time, so an override must not call these.
    virtual void FixedUpdate() { skipsFixedUpdate = true; }
    virtual void Update() { skipsUpdate = true; }
    virtual void LateUpdate() { skipsLateUpdate = true; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}

    bool started() const { return hasStarted; }
    std::uint64_t creationIndex() const { return creation; }

    using Cloner = std::unique_ptr<Component> (*)(const Component&);

private:
    friend class GameObject;
    friend class World;

    GameObject* owner = nullptr;
    bool isEnabled = true;
    bool awoken = false;
    bool enableCalled = false;
    bool hasStarted = false;
    bool destroyed = false;
    bool skipsFixedUpdate = false;
    bool skipsUpdate = false;
    bool skipsLateUpdate = false;
    std::uint64_t creation = 0;
    Cloner cloner = nullptr;
    std::vector<Connection> connections;
};

} // namespace engine

// Component's templates need GameObject; including either header gives both.
#include "engine/core/GameObject.h"
