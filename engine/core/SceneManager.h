#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Scenes are registered builders. Loading one destroys every object not kept on load and runs its builder.
class SceneManager {
public:
    using Builder = std::function<void()>;

    static void RegisterScene(std::string name, Builder builder);
    static bool HasScene(std::string_view name);
    /// Every registered scene's name, in alphabetical order.
    static std::vector<std::string> SceneNames();
    /// During a frame the load happens at the frame's end; outside a frame, at once.
    /// An unknown name logs an error and keeps the current scene.
    static bool LoadScene(std::string_view name);
    static const std::string& activeSceneName();
    /// Performs a load that was asked for during the frame. Called by the app at the end of a frame.
    static void ProcessPendingLoad();
    /// Forgets every registered scene and the active name (tests).
    static void Reset();
};

} // namespace engine
