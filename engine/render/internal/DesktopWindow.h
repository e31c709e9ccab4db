#pragma once

struct SDL_Window;

namespace engine::detail {

/// Whether a window manager looks after this window. Without one (a bare X server, a kiosk) SDL's
/// full-screen switch asks nobody and changes nothing; the window then resizes itself. True off X11.
bool HasWindowManager(SDL_Window* window);

} // namespace engine::detail
