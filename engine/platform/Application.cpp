/*
 * Decides which addresses may go to the browser, opens them through SDL, and ends the game with
 * its settings saved. OpenURL runs its checks from the cheapest on, and reaches SDL only after the
 * address, the headless mode and the library have all been checked.
 */
#include "engine/platform/Application.h"

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/StoredSettings.h"
#include "engine/platform/SdlLibrary.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>

namespace engine {

bool Application::IsWebAddress(const std::string& address) {
    std::string scheme;
    for (char c : address.substr(0, address.find(':'))) {
        scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    bool web = (scheme == "http" || scheme == "https") && address.size() > scheme.size() + 3 &&
               address.compare(scheme.size(), 3, "://") == 0;
    return web && std::none_of(address.begin(), address.end(), [](char c) {
               auto u = static_cast<unsigned char>(c);
               return u <= 0x20 || u == 0x7f;
           });
}

bool Application::OpenURL(const std::string& address) {
    if (!IsWebAddress(address)) {
        Log::Warning("web address refused (only http and https addresses open): " + address);
        return false;
    }
    if (App::headless()) {
        Log::Message("web address (headless, not opened): " + address);
        return false;
    }
    if (!SdlLibrary().Available()) {
        Log::Warning("cannot open the web address " + address + ": " + SdlLibrary().error());
        return false;
    }
    if (SDL_OpenURL(address.c_str()) != 0) {
        Log::Warning("cannot open the web address " + address + ": " + SDL_GetError());
        return false;
    }
    Log::Message("web address opened: " + address);
    return true;
}

void Application::Quit() {
    // Saving comes before the request to stop, and is skipped when no settings were opened.
    if (StoredSettings::isOpen()) {
        StoredSettings::Save();
    }
    App::Quit();
}

} // namespace engine
