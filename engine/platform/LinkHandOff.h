#pragma once

// One game runs per data folder. A second launch that brings a link (a floppyhoops: address clicked while
// the game runs) hands it to the running game over a Unix socket in the data folder, and the running game
// passes it to DeepLinks as if it had come at launch. Only this user can connect; a line that is too long or
// holds control characters is refused.

#include "engine/core/Subsystem.h"

#include <chrono>
#include <optional>
#include <string>

namespace engine {

class LinkHandOff : public Subsystem {
public:
    LinkHandOff() = default;
    ~LinkHandOff() override;
    LinkHandOff(const LinkHandOff&) = delete;
    LinkHandOff& operator=(const LinkHandOff&) = delete;

    /// Takes links for the game that holds `folder`. A socket left by a game that is gone is replaced.
    /// False (with a warning) when no socket can be made; links of later launches are then lost.
    bool Listen(const std::string& folder);
    /// Hands a link to the game listening on `folder`; false with `error` set when none takes it.
    static bool Send(const std::string& folder, const std::string& link, std::string& error);

    /// Takes the links that have arrived: at the first frame, and then at the first frame at least
    /// `CHECK_INTERVAL` after the last look. A look is a system call: made every frame, it took 3% of a
    /// headless match. A twentieth of a second is too short for anyone clicking a link to notice.
    void BeginFrame() override;

    static constexpr const char* SOCKET_NAME = "links.sock";
    static constexpr std::size_t MAX_LINK_LENGTH = 2048;
    static constexpr std::chrono::milliseconds CHECK_INTERVAL{50};

private:
    int listener = -1;
    std::string socketPath;
    std::optional<std::chrono::steady_clock::time_point> lastCheck;
};

} // namespace engine
