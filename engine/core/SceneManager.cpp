/*
 * Keeps a table of scene builders and switches scenes by clearing the world and running the chosen
 * builder. A load asked for while the world is in a frame is parked in `pending` until
 * ProcessPendingLoad; at other times it runs at once. All of this state lives in one static object
 * made on first use.
 */
#include "engine/core/SceneManager.h"
#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <map>
#include <optional>

namespace engine {

namespace {

struct Scenes {
    // The transparent comparison lets a string_view be looked up directly, and the map's order is
    // what sorts SceneNames.
    std::map<std::string, SceneManager::Builder, std::less<>> builders;
    std::string active;
    std::optional<std::string> pending;
};

Scenes& State() {
    static Scenes scenes;
    return scenes;
}

void LoadNow(const std::string& name) {
    Scenes& s = State();
    auto found = s.builders.find(name);
    if (found == s.builders.end()) {
        return;
    }
    World& world = World::Get();
    world.DestroyAll(false);
    // Set before the builder runs, so code in the builder already reads the new name.
    s.active = name;
    Log::Message("loading scene " + name);
    // A copy, so the running builder survives if it registers its own name again or resets the
    // table.
    SceneManager::Builder builder = found->second;
    ConstructionScope construction;
    builder();
}

} // namespace

void SceneManager::RegisterScene(std::string name, Builder builder) {
    ENGINE_ASSERT(builder, "a scene is registered without a builder");
    if (!builder) {
        Log::Error("scene " + name + " has no builder; it is not registered");
        return;
    }
    State().builders[std::move(name)] = std::move(builder);
}

bool SceneManager::HasScene(std::string_view name) {
    return State().builders.contains(name);
}

std::vector<std::string> SceneManager::SceneNames() {
    std::vector<std::string> names;
    for (const auto& entry : State().builders) {
        names.push_back(entry.first);
    }
    return names;
}

bool SceneManager::LoadScene(std::string_view name) {
    Scenes& s = State();
    ENGINE_ASSERT(HasScene(name), "an unregistered scene is loaded");
    if (!HasScene(name)) {
        Log::Error("scene " + std::string(name) + " is not registered; staying in " +
                   (s.active.empty() ? std::string("no scene") : s.active));
        return false;
    }
    if (World::Get().inFrame) {
        // A second request in the same frame replaces the first; the last one wins.
        s.pending = std::string(name);
    } else {
        LoadNow(std::string(name));
    }
    return true;
}

const std::string& SceneManager::activeSceneName() {
    return State().active;
}

void SceneManager::ProcessPendingLoad() {
    Scenes& s = State();
    if (s.pending) {
        std::string name = *s.pending;
        // Emptied before the load, so a request parked while the builder runs is not wiped
        // afterwards.
        s.pending.reset();
        LoadNow(name);
    }
}

void SceneManager::Reset() {
    State() = Scenes{};
}

} // namespace engine
