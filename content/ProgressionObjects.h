#pragma once

class GameTuningValues;
class GameData;
class GameStateManager;

/// The "Main" scene's progression objects, as the scene holds them.
struct ProgressionObjects {
    GameTuningValues* tuningValues = nullptr;
    GameData* catalogue = nullptr;
    GameStateManager* gameState = nullptr;
};

/// Adds the tuning values, the catalogue and the game state to the scene being built, started in that
/// order: the catalogue copies the tuning values' prices, and the game state's first tournament draws the
/// tuning values' AI names.
ProgressionObjects AddProgressionObjects();

/// Adds the services object (analytics, ads, service start-up, notifications and their guard), which
/// survives scene loads.
void AddServicesObject();
