#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

/// The screens' outgoing links: addresses kept as stored settings with defaults, opened through the
/// application's browser seam (only http and https). In developer mode the address is logged instead.
class WebLinks {
public:
    /// True when the address was handed to the browser (or, in developer mode, logged).
    static bool Open(std::string_view address);
    /// The address stored under `settingKey`, or `fallback` when the store has none.
    static std::string Address(std::string_view settingKey, std::string_view fallback);
    /// Whether an address is one the game may open: http:// or https:// followed by a host.
    static bool IsWebAddress(std::string_view address);

    /// Every address handed on since the start (or the last reset), newest last; for tests.
    static const std::string& lastOpened();
    static int openCount();
    static void Reset();
    /// Replaces the browser call (tests); null restores it.
    static void SetOpenerForTesting(std::function<bool(const std::string&)> opener);
};

} // namespace engine
