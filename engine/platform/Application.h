#pragma once

#include <string>

namespace engine {

/// What a phone's application object gives the game: opening a web address in the user's browser and
/// quitting.
class Application {
public:
    /// Opens an http or https address in the user's browser. Any other address (a file, a program's own
    /// scheme, one with spaces or control characters) is refused with a warning. Headless runs open
    /// nothing and only log the address. False when it was not opened.
    static bool OpenURL(const std::string& address);
    /// Whether OpenURL would take this address.
    static bool IsWebAddress(const std::string& address);
    /// Saves the stored settings and asks the frame loop to stop after this frame.
    static void Quit();
};

} // namespace engine
