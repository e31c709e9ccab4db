/*
 * Carries objects and components from creation to release and drives their hooks and coroutines. A
 * new component is numbered, put in the three per-frame lists and woken at once or when the
 * outermost construction ends; RunPendingStarts then starts it, and only started components get
 * per-frame hooks. Destroy disables and marks, while the memory stays until FreeDestroyed, which
 * is why hooks may destroy things in the middle of a pass. The hierarchy counter ties this
 * together: cached lists are reused until it moves, so a change to activity, enabled flags or
 * membership has to bump it.
 */
#include "engine/core/World.h"
#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Transform.h"

#include <algorithm>

namespace engine {

World& World::Get() {
    static World world;
    return world;
}

// The object joins allObjects as a root with its transform attached, and is linked to the parent
// afterwards, taking over the parent's hierarchyActive. A destroyed parent gets no link, so the
// object remains a root.
GameObject* World::NewObject(std::string name, bool rect, Transform* parent) {
    HierarchyChanged();
    auto object = std::unique_ptr<GameObject>(new GameObject(std::move(name), nullptr));
    GameObject* raw = object.get();
    if (rect) {
        raw->Attach(std::make_unique<RectTransform>(), &detail::CloneComponent<RectTransform>);
    } else {
        raw->Attach(std::make_unique<Transform>(), &detail::CloneComponent<Transform>);
    }
    allObjects.push_back(std::move(object));
    if (parent) {
        ENGINE_ASSERT(parent->gameObject()->alive(), "an object is made under a destroyed parent");
        if (!parent->gameObject()->alive()) {
            Log::Warning("object " + raw->name() + " created under a destroyed parent; it is made a root");
        } else {
            raw->objectTransform->parentTransform = parent;
            parent->children.push_back(raw->objectTransform);
            raw->hierarchyActive = parent->gameObject()->hierarchyActive;
        }
    }
    if (rect) {
        // A new element is laid out for the first time; no other element's rectangle changes.
        LayoutChanged();
    }
    return raw;
}

// Creation numbers only grow and each list is appended to, which keeps the lists in creation
// order. During a construction the component is merely queued, because its object may still lack a
// parent, other components or its final activity.
void World::Attached(Component* component) {
    HierarchyChanged();
    component->creation = nextCreation++;
    allComponents.push_back(component);
    // Whether a component really has a given hook is not known yet, so it enters all three lists;
    // ForEachRunning drops it from each one after a first call reaches the empty base hook.
    fixedUpdaters.components.push_back(component);
    updaters.components.push_back(component);
    lateUpdaters.components.push_back(component);
    if (constructionDepth > 0) {
        constructed.push_back(component);
        return;
    }
    if (component->owner->hierarchyActive) {
        AwakeAndEnable(component);
    }
}

void World::AwakeAndEnable(Component* component) {
    if (!component->awoken) {
        // Set before Awake is called, so that an Awake which toggles its own object or component
        // cannot be entered a second time. The same holds for enableCalled and OnEnable below.
        component->awoken = true;
        pendingStart.push_back(component);
        component->Awake();
    }
    // Checked after Awake, which may have destroyed, disabled or deactivated the component. A
    // component that is disabled from the outset gets Awake here but no OnEnable until it is
    // enabled.
    if (component->alive() && component->isEnabled && !component->enableCalled &&
        component->owner->hierarchyActive) {
        component->enableCalled = true;
        component->OnEnable();
    }
}

void World::EndConstruction() {
    // Only the outermost end wakes anything: with two nested builds the first call brings the
    // depth from 2 to 1 and returns.
    if (--constructionDepth > 0) {
        return;
    }
    std::vector<Component*> batch;
    // Swapped out because the hooks below may run constructions of their own, which append to
    // `constructed`. Components skipped here for being inactive are woken later through
    // ObjectBecameActive.
    batch.swap(constructed);
    for (Component* c : batch) {
        if (c->alive() && c->owner->hierarchyActive) {
            AwakeAndEnable(c);
        }
    }
}

// Appends the object before its children, so a parent always precedes its descendants in the
// result. Copy depends on this order to find a parent's copy already made.
void World::CollectSubtree(GameObject* object, std::vector<GameObject*>& out) const {
    out.push_back(object);
    for (Transform* child : object->objectTransform->children) {
        CollectSubtree(child->gameObject(), out);
    }
}

// Works in two steps: first the flag is set on the whole reachable branch, then components are
// woken, so an Awake already sees the rest of the branch as active. The object's own parent is not
// checked here; the caller must know that it is active.
void World::ObjectBecameActive(GameObject* object) {
    HierarchyChanged();
    // Walk down, switching on every object whose own flag allows it; inactive branches stay off.
    std::vector<GameObject*> stack{object};
    std::vector<GameObject*> activated;
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        if (!o->selfActive || o->destroyed) {
            continue;
        }
        o->hierarchyActive = true;
        activated.push_back(o);
        const auto& kids = o->objectTransform->children;
        // Children are pushed last to first so that the stack pops them in sibling order. With an
        // active child A holding A1, followed by a switched-off B, the result is object, A, A1.
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
            stack.push_back((*it)->gameObject());
        }
    }
    if (constructionDepth > 0) {
        // Components built in this construction wake when it ends; older ones wake now.
        for (GameObject* o : activated) {
            std::vector<Component*> list;
            for (const auto& c : o->componentList) {
                if (c.get() != o->objectTransform) {
                    list.push_back(c.get());
                }
            }
            for (Component* c : list) {
                if (!c->alive()) {
                    continue;
                }
                if (c->awoken) {
                    AwakeAndEnable(c);
                } else {
                    constructed.push_back(c);
                }
            }
        }
        return;
    }
    for (GameObject* o : activated) {
        // A copy, since an Awake or OnEnable may attach components to this object and reallocate
        // componentList during the loop.
        std::vector<Component*> list;
        for (const auto& c : o->componentList) {
            if (c.get() != o->objectTransform) {
                list.push_back(c.get());
            }
        }
        for (Component* c : list) {
            // Asked again for each component, because a hook called earlier in this pass may have
            // destroyed it or switched its object off.
            if (c->alive() && o->hierarchyActive) {
                AwakeAndEnable(c);
            }
        }
    }
}

// Switches off the object and its descendants, parents first. Each object's flag is cleared just
// before its own components are told, so objects further down still count as active while the
// earlier OnDisable hooks run.
void World::ObjectBecameInactive(GameObject* object) {
    HierarchyChanged();
    std::vector<GameObject*> subtree;
    CollectSubtree(object, subtree);
    for (GameObject* o : subtree) {
        if (!o->hierarchyActive) {
            continue;
        }
        o->hierarchyActive = false;
        std::vector<Component*> list;
        for (const auto& c : o->componentList) {
            list.push_back(c.get());
        }
        for (Component* c : list) {
            // Routines end for each component, enabled or not, and their coroutines are discarded,
            // so switching the object on again does not continue them.
            StopAllRoutines(c);
            if (c->enableCalled) {
                c->enableCalled = false;
                c->OnDisable();
            }
        }
    }
}

// Compares the flag with what the component was last told, so a call without a real change runs no
// hook. On an inactive object or before Awake nothing happens, as AwakeAndEnable reads the flag
// later. Disabling a component this way leaves its routines running, unlike deactivating its
// object.
void World::ComponentEnabledChanged(Component* c) {
    HierarchyChanged();
    if (!c->owner->hierarchyActive || !c->awoken) {
        return;
    }
    if (c->isEnabled && !c->enableCalled) {
        c->enableCalled = true;
        c->OnEnable();
    } else if (!c->isEnabled && c->enableCalled) {
        c->enableCalled = false;
        c->OnDisable();
    }
}

void World::RunPendingStarts() {
    // A waiting component becomes ready only when something is made, enabled, activated or destroyed,
    // each of which moves the hierarchy version; hidden screens keep hundreds waiting for frames on end.
    if (pendingStart.empty() ||
        (startsCheckedVersion == hierarchyChanges && startsCheckedCount == pendingStart.size())) {
        return;
    }
    std::vector<Component*> ready;
    std::vector<Component*> waiting;
    for (Component* c : pendingStart) {
        if (!c->alive()) {
            continue;
        }
        if (c->isEnabled && c->owner->hierarchyActive) {
            ready.push_back(c);
        } else {
            waiting.push_back(c);
        }
    }
    // From here on pendingStart holds only the components still waiting, and whatever a Start
    // below creates is appended to it for the next call.
    pendingStart.swap(waiting);
    // Taken before any Start runs, so what a Start changes is looked at again next time.
    startsCheckedVersion = hierarchyChanges;
    startsCheckedCount = pendingStart.size();
    // Lower startOrder goes first, then older creation: orders 0, -5 and 0 on components 1, 2 and
    // 3 start them as 2, 1, 3.
    std::stable_sort(ready.begin(), ready.end(), [](const Component* a, const Component* b) {
        if (a->startOrder != b->startOrder) {
            return a->startOrder < b->startOrder;
        }
        return a->creation < b->creation;
    });
    for (Component* c : ready) {
        // An earlier Start may have disabled or destroyed this one.
        if (!c->alive()) {
            continue;
        }
        if (!c->isEnabled || !c->owner->hierarchyActive) {
            // Not lost, only postponed: it goes back to the waiting list and starts once it is
            // enabled and active again.
            pendingStart.push_back(c);
            continue;
        }
        c->hasStarted = true;
        // Starting a component does not move the hierarchy version, so this second counter tells
        // ForEachRunning that its cached running list is out of date.
        ++starts;
        c->Start();
    }
}

namespace {
bool Runs(const Component* c) {
    return c->started() && c->enabled() && c->alive() && c->gameObject()->activeInHierarchy();
}
} // namespace

// Calls a hook on every running component of the list; afterwards those that turned out not to have it
// (`skips` set by the empty base hook) leave the list.
template <class Fn> void World::ForEachRunning(HookList& list, bool Component::*skips, Fn fn) {
    std::vector<Component*>& components = list.components;
    // Components added during the pass wait for the next frame; removal only happens at the frame's end.
    const std::size_t count = components.size();
    // The count is compared as well because the removal at the end of a pass shifts positions
    // without moving either counter, and `running` stores positions.
    if (list.checkedVersion != hierarchyChanges || list.checkedStarts != starts ||
        list.checkedCount != count) {
        list.running.clear();
        for (std::size_t i = 0; i < count; ++i) {
            if (Runs(components[i])) {
                list.running.push_back(i);
            }
        }
        // Stamped before any hook is called, so a change made by a hook leaves the cache stale and
        // the next pass rebuilds it.
        list.checkedVersion = hierarchyChanges;
        list.checkedStarts = starts;
        list.checkedCount = count;
    }
    bool anySkips = false;
    auto call = [&](Component* c) {
        fn(c);
        // The flag is known only after the call, so a component without the hook is called once
        // and then leaves this list while staying in the other two.
        anySkips = anySkips || c->*skips;
    };
    // While nothing changes, the components that could run are the ones that do. Once a hook changes the
    // hierarchy, every later component is asked again, as the pass would have found it.
    std::size_t rest = count;
    for (std::size_t i : list.running) {
        // Looked up by position, since a hook that attaches a component appends to this vector and
        // may move its storage.
        call(components[i]);
        if (list.checkedVersion != hierarchyChanges || list.checkedStarts != starts) {
            // With positions 0, 3 and 5 running out of 8, a change made by the hook at 3 ends the
            // cached walk, and 4 to 7 are each tested afresh. Without a change `rest` stays at
            // count and the second loop does nothing.
            rest = i + 1;
            break;
        }
    }
    for (std::size_t i = rest; i < count; ++i) {
        if (Component* c = components[i]; Runs(c)) {
            call(c);
        }
    }
    if (anySkips) {
        std::erase_if(components, [skips](const Component* c) { return c->*skips; });
    }
}

void World::RunFixedUpdate() {
    ForEachRunning(fixedUpdaters, &Component::skipsFixedUpdate, [](Component* c) { c->FixedUpdate(); });
}

void World::RunUpdate() {
    ForEachRunning(updaters, &Component::skipsUpdate, [](Component* c) { c->Update(); });
}

void World::RunLateUpdate() {
    ForEachRunning(lateUpdaters, &Component::skipsLateUpdate, [](Component* c) { c->LateUpdate(); });
}

// OnDisable runs first, while nothing in the subtree is marked yet, and only then is everything
// marked destroyed. Only the top object is queued, because FreeDestroyed collects its descendants
// again. A second call for the same object returns early.
void World::Destroy(GameObject* object) {
    HierarchyChanged();
    if (object->destroyed) {
        return;
    }
    if (object->hierarchyActive) {
        ObjectBecameInactive(object);
    }
    std::vector<GameObject*> subtree;
    CollectSubtree(object, subtree);
    for (GameObject* o : subtree) {
        // A descendant destroyed earlier has already been marked and queued on its own.
        if (o->destroyed) {
            continue;
        }
        o->destroyed = true;
        o->hierarchyActive = false;
        for (const auto& c : o->componentList) {
            StopAllRoutines(c.get());
            c->destroyed = true;
            c->connections.clear();
            c->Invalidate();
        }
        o->Invalidate();
    }
    destroyedObjects.push_back(object);
}

void World::Destroy(Component* component) {
    HierarchyChanged();
    if (component->destroyed) {
        return;
    }
    ENGINE_ASSERT(component != component->owner->objectTransform, "a Transform is destroyed on its own");
    // The rest of the class reaches parents and children through objectTransform without a null
    // check, so a transform goes only together with its object.
    if (component == component->owner->objectTransform) {
        Log::Error("a Transform cannot be destroyed on its own; destroy " + component->name() + " instead");
        return;
    }
    StopAllRoutines(component);
    if (component->enableCalled) {
        component->enableCalled = false;
        component->OnDisable();
    }
    component->destroyed = true;
    component->connections.clear();
    component->Invalidate();
    destroyedComponents.push_back(component);
}

void World::FreeDestroyed() {
    while (!destroyedObjects.empty() || !destroyedComponents.empty()) {
        HierarchyChanged();
        std::vector<Component*> components;
        components.swap(destroyedComponents);
        for (Component* c : components) {
            // A component that was never woken gets no OnDestroy. Clearing the flag also limits
            // the hook to one call when an object is collected twice, as its own root and again
            // below a parent destroyed in the same frame.
            if (c->awoken) {
                c->awoken = false;
                c->OnDestroy();
            }
        }
        std::vector<GameObject*> objects;
        objects.swap(destroyedObjects);
        std::vector<GameObject*> freed;
        for (GameObject* root : objects) {
            CollectSubtree(root, freed);
        }
        for (GameObject* o : freed) {
            for (const auto& c : o->componentList) {
                if (c->awoken) {
                    c->awoken = false;
                    c->OnDestroy();
                }
            }
        }
        // Detach each destroyed root from a surviving parent before anything is freed.
        for (GameObject* root : objects) {
            Transform* t = root->objectTransform;
            if (t->parentTransform) {
                auto& siblings = t->parentTransform->children;
                siblings.erase(std::remove(siblings.begin(), siblings.end(), t), siblings.end());
                t->parentTransform = nullptr;
            }
        }
        // These lists hold plain pointers and the test reads the component itself, so they have to
        // be purged while the components still exist.
        auto isFreed = [](Component* c) { return c->destroyed; };
        std::erase_if(allComponents, isFreed);
        std::erase_if(fixedUpdaters.components, isFreed);
        std::erase_if(updaters.components, isFreed);
        std::erase_if(lateUpdaters.components, isFreed);
        std::erase_if(pendingStart, isFreed);
        std::erase_if(constructed, isFreed);
        for (Component* c : components) {
            // A component whose object survives is released here on its own; the others go with
            // their object's componentList.
            if (!c->owner->destroyed) {
                auto& list = c->owner->componentList;
                std::erase_if(list, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
            }
        }
        // The whole subtree goes at once; unlink it so no transform touches a freed neighbour.
        for (GameObject* o : freed) {
            o->objectTransform->children.clear();
            o->objectTransform->parentTransform = nullptr;
        }
        std::erase_if(allObjects, [](const std::unique_ptr<GameObject>& o) { return o->destroyed; });
    }
    CompactRoutines();
}

// Only the flag of a root counts: a child marked keepOnLoad still goes when its root does not have
// the mark. Roots are gathered before the first Destroy because OnDisable hooks may create objects
// and so change allObjects.
void World::DestroyAll(bool includeKeptOnLoad) {
    HierarchyChanged();
    std::vector<GameObject*> roots;
    for (const auto& o : allObjects) {
        if (!o->destroyed && !o->objectTransform->parentTransform && (includeKeptOnLoad || !o->keepOnLoad)) {
            roots.push_back(o.get());
        }
    }
    for (GameObject* root : roots) {
        Destroy(root);
    }
    FreeDestroyed();
}

GameObject* World::Copy(const GameObject& original, Transform* parent) {
    HierarchyChanged();
    std::vector<GameObject*> sources;
    CollectSubtree(const_cast<GameObject*>(&original), sources);
    // Every source object and component gets its new handle before the first clone is made, so the
    // map is already complete when a cloner runs for a component that refers to something later in
    // the hierarchy.
    detail::HandleMap map;
    for (GameObject* o : sources) {
        map[o->GetHandle().get()] = std::make_shared<detail::Handle>();
        for (const auto& c : o->componentList) {
            map[c->GetHandle().get()] = std::make_shared<detail::Handle>();
        }
    }
    // Declared before `remap` and therefore destroyed after it: if this is the outermost
    // construction, the copies wake once the remapping is over, yet before the caller receives the
    // pointer.
    ConstructionScope construction;
    detail::RemapScope remap(&map);
    std::unordered_map<const GameObject*, GameObject*> copies;
    GameObject* rootCopy = nullptr;
    bool copiedElements = false;
    for (GameObject* source : sources) {
        auto object =
            std::unique_ptr<GameObject>(new GameObject(source->objectName, map[source->GetHandle().get()]));
        GameObject* copy = object.get();
        allObjects.push_back(std::move(object));
        copy->selfActive = source->selfActive;
        copy->objectLayer = source->objectLayer;
        copies[source] = copy;
        // The root goes under the given parent, which may be null; any other object goes under the
        // copy of its source's parent, already present because parents come first in `sources`.
        Transform* copyParent =
            source == &original
                ? parent
                : copies[source->objectTransform->parentTransform->gameObject()]->objectTransform;
        for (const auto& c : source->componentList) {
            std::unique_ptr<Component> clone = c->cloner ? c->cloner(*c) : nullptr;
            ENGINE_ASSERT(clone, "a component without a copy rule is in a copied hierarchy");
            if (!clone) {
                Log::Warning("a component of " + source->objectName + " cannot be copied and is left out");
                continue;
            }
            Component* attached = copy->Attach(std::move(clone), c->cloner);
            if (attached == copy->objectTransform && copyParent) {
                copy->objectTransform->parentTransform = copyParent;
                copyParent->children.push_back(copy->objectTransform);
            }
        }
        bool parentActive = !copyParent || copyParent->gameObject()->hierarchyActive;
        // Worked out from the new parent rather than taken from the source, so an active original
        // under a hidden parent yields an active copy below a visible one. EndConstruction reads
        // this flag to decide what to wake.
        copy->hierarchyActive = copy->selfActive && parentActive;
        copiedElements =
            copiedElements || (copy->objectTransform && copy->objectTransform->AsRectTransform());
        if (source == &original) {
            rootCopy = copy;
        }
    }
    if (copiedElements) {
        LayoutChanged();
    }
    return rootCopy;
}

// Runs the routine up to its first wait before returning, so the id may belong to one that has
// already finished. Ids begin at 1, which leaves 0 to mean that nothing was started.
RoutineId World::StartRoutine(Component* owner, std::string name, Routine routine) {
    ENGINE_ASSERT(routine.valid(), "an empty routine is started");
    if (!routine.valid()) {
        return 0;
    }
    auto entry = std::make_unique<RoutineEntry>();
    entry->id = nextRoutineId++;
    entry->owner = owner;
    entry->name = std::move(name);
    entry->routine = std::move(routine);
    RoutineEntry* raw = entry.get();
    routines.push_back(std::move(entry));
    Resume(*raw, raw->routine.RawHandle());
    // Copied out first because CompactRoutines may free the entry.
    RoutineId id = raw->id;
    if (routinePassDepth == 0) {
        CompactRoutines();
    }
    return id;
}

void World::Resume(RoutineEntry& entry, Routine::Handle leaf) {
    // The old wait is cleared before resuming, since the coroutine records its next one while it
    // runs; clearing afterwards would erase that.
    leaf.promise().wait = Routine::Wait::None;
    leaf.promise().predicate = nullptr;
    entry.running = true;
    ++routinePassDepth;
    leaf.resume();
    --routinePassDepth;
    entry.running = false;
    // Covers both a normal finish and a Stop issued by the routine itself while it was running;
    // only now is it possible to release the coroutine.
    if (entry.stopped || entry.routine.done()) {
        entry.stopped = true;
        entry.routine = Routine{};
    }
}

void World::Stop(RoutineEntry& entry) {
    if (entry.stopped) {
        return;
    }
    entry.stopped = true;
    // A coroutine that is executing must not be destroyed, so one that stops itself is only marked
    // and Resume releases it. It therefore carries on to its next suspension.
    if (!entry.running) {
        entry.routine = Routine{};
    }
}

void World::StopRoutines(const Component* owner, std::string_view name) {
    // Names need not be unique, so every routine of this owner with the name is stopped. Entries
    // stay in the vector until CompactRoutines removes them.
    for (auto& e : routines) {
        if (e->owner == owner && e->name == name) {
            Stop(*e);
        }
    }
}

void World::StopRoutine(const Component* owner, RoutineId id) {
    for (auto& e : routines) {
        if (e->owner == owner && e->id == id) {
            Stop(*e);
        }
    }
}

void World::StopAllRoutines(const Component* owner) {
    for (auto& e : routines) {
        if (e->owner == owner) {
            Stop(*e);
        }
    }
}

bool World::IsRoutineRunning(const Component* owner, std::string_view name) const {
    return std::any_of(routines.begin(), routines.end(),
                       [&](const auto& e) { return e->owner == owner && e->name == name && !e->stopped; });
}

bool World::AnyRoutineRunning(const Component* owner) const {
    return std::any_of(routines.begin(), routines.end(),
                       [&](const auto& e) { return e->owner == owner && !e->stopped; });
}

std::size_t World::routineCount() const {
    return static_cast<std::size_t>(
        std::count_if(routines.begin(), routines.end(), [](const auto& e) { return !e->stopped; }));
}

void World::RunRoutines(bool endOfFramePass) {
    ++routinePassDepth;
    // Routines started during the pass have already run to their first wait, so they are left for
    // a later pass. Indexing copes with the vector growing, and `entry` stays valid because each
    // entry has its own allocation.
    std::size_t count = routines.size();
    for (std::size_t i = 0; i < count; ++i) {
        RoutineEntry& entry = *routines[i];
        if (entry.stopped || entry.routine.done()) {
            continue;
        }
        Routine::Handle leaf = entry.routine.Leaf();
        if (RoutineReady(leaf.promise(), endOfFramePass)) {
            Resume(entry, leaf);
        }
    }
    --routinePassDepth;
    CompactRoutines();
}

void World::CompactRoutines() {
    // A pass higher up the call stack is still indexing the vector, so removal waits until the
    // outermost one has ended.
    if (routinePassDepth > 0) {
        return;
    }
    std::erase_if(routines, [](const std::unique_ptr<RoutineEntry>& e) { return e->stopped && !e->running; });
}

} // namespace engine
