#pragma once

#include "engine/core/Component.h"

#include <string>

/// The boot scene's controller: it keeps itself alive across the change of scene, loads the game scene and
/// forwards the start of a match. Its presence tells the match controller that the game started from the
/// boot scene.
class GameController : public engine::Component {
public:
    /// Set when it starts; cleared when it is destroyed.
    static GameController* instance;

    /// The scene to load, set in the boot scene.
    std::string mainMenuSceneName;
    /// The game clock (seconds since launch) when the controller started.
    static float splashScreenTime;
    /// True until the splash screen has been shown for its delay.
    static bool splashScreenInFront;

    void Start() override;
    void OnDestroy() override;

    /// Starts a match through the match controller.
    void StartGameplay();
};
