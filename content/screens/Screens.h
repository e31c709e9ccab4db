#pragma once

#include <vector>

namespace engine {
class Transform;
}
class BaseMenu;

/// Every screen of the game scene, built under the interface root "Canvas", in scene order.
std::vector<BaseMenu*> BuildScreens(engine::Transform* canvas);

// One builder per screen; each lays its screen out under the canvas and wires it.
BaseMenu* BuildGameplayHUD(engine::Transform* canvas);
BaseMenu* BuildEndScreen(engine::Transform* canvas);
BaseMenu* BuildDiamondScreen(engine::Transform* canvas);
BaseMenu* BuildTournamentScreen(engine::Transform* canvas);
BaseMenu* BuildTrophyScreen(engine::Transform* canvas);
BaseMenu* BuildQuitTournamentPopup(engine::Transform* canvas);
BaseMenu* BuildNoAdAvailablePopup(engine::Transform* canvas);
/// The start-up splash over everything, removed by its timer.
void BuildSplash(engine::Transform* canvas);
