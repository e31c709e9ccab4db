#pragma once

class MenuController;

/// Builds every screen under the interface root "Canvas" and lists them in the menu controller, which
/// sets them up when it starts. Adds the canvas and the event system when the scene has none yet.
void AddScreens(MenuController* menus);
