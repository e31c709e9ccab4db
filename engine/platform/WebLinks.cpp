/*
 * Checks outgoing web addresses, opens them, and remembers the last one and their number. Open
 * uses the first outlet that applies: the test opener, then the log in developer mode, then
 * Application's browser call.
 */
#include "engine/platform/WebLinks.h"

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/StoredSettings.h"
#include "engine/platform/Application.h"

namespace engine {

namespace {

std::string lastAddress;
int opened = 0;
std::function<bool(const std::string&)> testOpener;

} // namespace

bool WebLinks::IsWebAddress(std::string_view address) {
    return Application::IsWebAddress(std::string(address));
}

bool WebLinks::Open(std::string_view address) {
    std::string text(address);
    if (!IsWebAddress(text)) {
        Log::Warning("Not a web address, not opened: " + text);
        return false;
    }
    // Recorded before any outlet is tried, so an address that then fails to open still counts,
    // while one refused above does not.
    lastAddress = text;
    ++opened;
    if (testOpener) {
        return testOpener(text);
    }
    if (App::devMode()) {
        Log::Message("Open link: " + text);
        return true;
    }
    return Application::OpenURL(text);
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

// Clears the record only; a test opener stays in place until SetOpenerForTesting replaces it.
void WebLinks::Reset() {
    lastAddress.clear();
    opened = 0;
}

void WebLinks::SetOpenerForTesting(std::function<bool(const std::string&)> opener) {
    testOpener = std::move(opener);
}

} // namespace engine
