#include "engine/render/ErrorWindow.h"

#include "engine/core/Log.h"
#include "engine/platform/SdlLibrary.h"

#include <SDL.h>

namespace engine {

bool ShowErrorWindow(const std::string& title, const std::string& text) {
    if (!SdlLibrary().Available()) {
        Log::Warning("the error cannot be shown in a window: " + SdlLibrary().error());
        return false;
    }
    // Over the game's window when there is one, so the box comes from the same display driver.
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(),
                                 SDL_GL_GetCurrentWindow()) != 0) {
        Log::Warning(std::string("the error cannot be shown in a window: ") + SDL_GetError());
        return false;
    }
    return true;
}

} // namespace engine
