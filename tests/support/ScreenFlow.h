#pragma once

#include "game/screens/MenuType.h"

#include <string>

class BaseMenu;
class TestWorld;
namespace engine {
class Transform;
}

/// Helpers for the screens' tests in the game scene.
namespace ScreenFlow {

/// The scene's screen of this type.
BaseMenu* Screen(MenuType type);
template <class T> T* ScreenOf(MenuType type) {
    return dynamic_cast<T*>(Screen(type));
}
bool OnTop(MenuType type);
/// Whether the child at `path` under the screen is shown.
bool Shown(MenuType type, const std::string& path);
/// Starts a match with its screen as the bracket's continue button does, and plays until play runs.
void StartMatch(TestWorld& world);
/// Ends the running match at once with this score (the timer runs out).
void EndMatch(TestWorld& world, int playerScore, int aiScore, int diamonds = 0);
/// Clicks the centre of a shown element through the input system, down and up.
void Press(TestWorld& world, MenuType type, const std::string& path);
/// Adds the services object (analytics and ads) with a local ad service that plays ads in `adSeconds`.
void AddServices(int fill, float adSeconds = 0.5f);

} // namespace ScreenFlow
