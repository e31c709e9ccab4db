#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;
class Transform;

/// Owns every live object and runs the component lifecycle and the routines. The app drives it; game code
/// reaches it through GameObject, Component and SceneManager.
class World {
public:
    static World& Get();

    GameObject* NewObject(std::string name, bool rect, Transform* parent);
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return allObjects; }
    std::size_t componentCount() const { return allComponents.size(); }

    void RunPendingStarts();
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();
    /// Resumes routines whose wait is over: the frame's routine pass, or the end-of-frame pass.
    void RunRoutines(bool endOfFramePass);
    /// Frees everything destroyed this frame, calling OnDestroy.
    void FreeDestroyed();
    /// Destroys and frees every object; with keepOnLoad false, objects marked to survive loads stay.
    void DestroyAll(bool includeKeptOnLoad);

    /// While a scene or template is being built, Awake and OnEnable wait until the outermost build ends.
    void BeginConstruction() { ++constructionDepth; }
    void EndConstruction();
    bool constructing() const { return constructionDepth > 0; }

    /// True between the start and the end of App::Tick.
    bool inFrame = false;

    /// Changes whenever objects, components, parents, sibling order, activity or enabled flags change, so a
    /// list made from the hierarchy (the interface's elements) can be kept until it does.
    std::uint64_t hierarchyVersion() const { return hierarchyChanges; }
    void HierarchyChanged() { ++hierarchyChanges; }
    /// Changes whenever an interface element's rectangle may have changed (its anchors, pivot or size, its
    /// parent, a new element), so rectangles and layout passes can be kept until it does.
    std::uint64_t layoutVersion() const { return layoutChanges; }
    void LayoutChanged() { ++layoutChanges; }

    // Used by GameObject and Component.
    void Attached(Component* component);
    void ObjectBecameActive(GameObject* object);
    void ObjectBecameInactive(GameObject* object);
    void ComponentEnabledChanged(Component* component);
    void Destroy(GameObject* object);
    void Destroy(Component* component);
    GameObject* Copy(const GameObject& original, Transform* parent);

    RoutineId StartRoutine(Component* owner, std::string name, Routine routine);
    void StopRoutines(const Component* owner, std::string_view name);
    void StopRoutine(const Component* owner, RoutineId id);
    void StopAllRoutines(const Component* owner);
    bool IsRoutineRunning(const Component* owner, std::string_view name) const;
    bool AnyRoutineRunning(const Component* owner) const;
    std::size_t routineCount() const;

private:
    struct RoutineEntry {
        RoutineId id = 0;
        const Component* owner = nullptr;
        std::string name;
        Routine routine;
        bool running = false;
        bool stopped = false;
    };

    void AwakeAndEnable(Component* component);
    void Stop(RoutineEntry& entry);
    void Resume(RoutineEntry& entry, Routine::Handle leaf);
    void CompactRoutines();
    void CollectSubtree(GameObject* object, std::vector<GameObject*>& out) const;

    std::vector<std::unique_ptr<GameObject>> allObjects;
    std::vector<Component*> allComponents;
    // The components that may have a per-frame hook, in creation order; those found without it leave.
    // Most of them sit on hidden screens, so the list also keeps which of them could run when it was last
    // looked at: until the hierarchy changes or a component starts, no other one can.
    struct HookList {
        std::vector<Component*> components;
        std::vector<std::size_t> running;
        std::uint64_t checkedVersion = 0;
        std::uint64_t checkedStarts = 0;
        std::size_t checkedCount = 0;
    };
    template <class Fn> void ForEachRunning(HookList& list, bool Component::*skips, Fn fn);

    HookList fixedUpdaters;
    HookList updaters;
    HookList lateUpdaters;
    std::vector<Component*> pendingStart;
    std::vector<Component*> constructed;
    std::vector<GameObject*> destroyedObjects;
    std::vector<Component*> destroyedComponents;
    std::vector<std::unique_ptr<RoutineEntry>> routines;
    std::uint64_t nextCreation = 1;
    RoutineId nextRoutineId = 1;
    int constructionDepth = 0;
    std::uint64_t hierarchyChanges = 1;
    std::uint64_t starts = 0;
    std::uint64_t layoutChanges = 1;
    // The hierarchy version and the waiting list's length when RunPendingStarts last looked.
    std::uint64_t startsCheckedVersion = 0;
    std::size_t startsCheckedCount = 0;
    int routinePassDepth = 0;
    bool componentsRemoved = false;
};

/// Builds under one construction: Awake and OnEnable of everything made inside run when it ends.
class ConstructionScope {
public:
    ConstructionScope() { World::Get().BeginConstruction(); }
    ~ConstructionScope() { World::Get().EndConstruction(); }
    ConstructionScope(const ConstructionScope&) = delete;
    ConstructionScope& operator=(const ConstructionScope&) = delete;
};

} // namespace engine
