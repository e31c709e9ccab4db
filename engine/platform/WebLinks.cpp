#include "engine/platform/WebLinks.h"

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/StoredSettings.h"

#include <SDL.h>

#include <cctype>

namespace engine {

namespace {

std::string lastAddress;
int opened = 0;
std::function<bool(const std::string&)> testOpener;

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) {
        return false;
    }
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) {
            return false;
        }
    }
    return true;
}

} // namespace

bool WebLinks::IsWebAddress(std::string_view address) {
    std::string_view rest;
    if (StartsWithNoCase(address, "https://")) {
        rest = address.substr(8);
    } else if (StartsWithNoCase(address, "http://")) {
        rest = address.substr(7);
    } else {
        return false;
    }
    if (rest.empty() || rest.front() == '/') {
        return false;
    }
    for (char c : address) {
        // Spaces and control characters never belong in an address handed to the desktop.
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F) {
            return false;
        }
    }
    return true;
}

bool WebLinks::Open(std::string_view address) {
    std::string text(address);
    if (!IsWebAddress(text)) {
        Log::Warning("Not a web address, not opened: " + text);
        return false;
    }
    lastAddress = text;
    ++opened;
    if (testOpener) {
        return testOpener(text);
    }
    if (App::devMode() || App::headless()) {
        Log::Message("Open link: " + text);
        return true;
    }
    if (SDL_OpenURL(text.c_str()) != 0) {
        Log::Warning("Could not open " + text + ": " + SDL_GetError());
        return false;
    }
    return true;
}

std::string WebLinks::Address(std::string_view settingKey, std::string_view fallback) {
    if (StoredSettings::isOpen() && StoredSettings::HasKey(settingKey)) {
        return StoredSettings::GetString(settingKey, fallback);
    }
    return std::string(fallback);
}

const std::string& WebLinks::lastOpened() {
    return lastAddress;
}

int WebLinks::openCount() {
    return opened;
}

void WebLinks::Reset() {
    lastAddress.clear();
    opened = 0;
}

void WebLinks::SetOpenerForTesting(std::function<bool(const std::string&)> opener) {
    testOpener = std::move(opener);
}

} // namespace engine
