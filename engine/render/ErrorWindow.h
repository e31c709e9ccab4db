#pragma once

#include <string>

namespace engine {

/// Shows an error to the player in a window of its own and waits until it is closed. False when no window
/// can be shown (no display); the caller has logged the text anyway.
bool ShowErrorWindow(const std::string& title, const std::string& text);

} // namespace engine
