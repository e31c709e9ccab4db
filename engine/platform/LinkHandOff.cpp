/*
 * Carries a link from a second launch to the running game over a Unix socket in the data folder.
 * The running game calls Listen once and BeginFrame each frame; the second launch calls Send,
 * which writes one link ended by a line break. Both ends derive the socket's path from the folder
 * and apply the same test to the link, and the receiver passes what it accepts to DeepLinks.
 */
#include "engine/platform/LinkHandOff.h"
#include "engine/platform/ServiceLibrary.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace engine {

namespace {

// A link's sender has this long to write it once connected.
constexpr int READ_TIMEOUT_MS = 50;

// Fills in the socket address and its path. sun_path is a small fixed array that must also hold
// the terminating zero, so with 108 bytes, as on Linux, a path may have 107 characters. `path` is
// set even when the answer is false.
bool Address(const std::string& folder, sockaddr_un& address, std::string& path) {
    path = (std::filesystem::path(folder) / LinkHandOff::SOCKET_NAME).string();
    address = {};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) {
        return false;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

// Refusing control characters also rules out a line break inside a link, which would end it early
// on the other side.
bool Acceptable(const std::string& link) {
    return !link.empty() && link.size() <= LinkHandOff::MAX_LINK_LENGTH &&
           std::none_of(link.begin(), link.end(),
                        [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
}

std::string ReadLine(int connection) {
    std::string text;
    char buffer[512];
    // Reading goes on until a line break, a timeout, the end of the stream or an error. The limit
    // is tested before each read, so an overlong link comes back longer than MAX_LINK_LENGTH and
    // Acceptable refuses it rather than taking a shortened one.
    while (text.size() <= LinkHandOff::MAX_LINK_LENGTH) {
        pollfd waiting{connection, POLLIN, 0};
        if (poll(&waiting, 1, READ_TIMEOUT_MS) <= 0) {
            break;
        }
        ssize_t got = read(connection, buffer, sizeof buffer);
        if (got <= 0) {
            break;
        }
        text.append(buffer, static_cast<std::size_t>(got));
        if (text.find('\n') != std::string::npos) {
            break;
        }
    }
    // Anything after the first line break is discarded; one connection carries one link.
    if (std::size_t end = text.find('\n'); end != std::string::npos) {
        text.resize(end);
    }
    return text;
}

} // namespace

LinkHandOff::~LinkHandOff() {
    // Only the object that is listening removes the socket file; otherwise a launch that never
    // listened would delete the running game's.
    if (listener >= 0) {
        close(listener);
        unlink(socketPath.c_str());
    }
}

bool LinkHandOff::Listen(const std::string& folder) {
    sockaddr_un address;
    if (!Address(folder, address, socketPath)) {
        Log::Warning(
            "links: the data folder's path is too long for a socket; links of later launches are lost");
        return false;
    }
    // The folder's lock is held, so a socket already there was left by a game that is gone.
    unlink(socketPath.c_str());
    // Non-blocking, so that accept4 in BeginFrame returns at once when nobody is waiting.
    listener = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    // The steps run in this order so that the file's mode is narrowed to the owner before listen;
    // until then connections are refused.
    if (listener < 0 || bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        chmod(socketPath.c_str(), S_IRUSR | S_IWUSR) != 0 || listen(listener, 4) != 0) {
        // The message is built before close and unlink, which could change errno.
        Log::Warning(std::string("links: cannot listen on ") + socketPath + " (" + std::strerror(errno) +
                     "); links of later launches are lost");
        if (listener >= 0) {
            close(listener);
            unlink(socketPath.c_str());
        }
        listener = -1;
        return false;
    }
    return true;
}

// True means the whole line was handed to the socket, not that the running game accepted the link.
// `error` is written only on failure.
bool LinkHandOff::Send(const std::string& folder, const std::string& link, std::string& error) {
    sockaddr_un address;
    std::string path;
    if (!Acceptable(link)) {
        error = "the link is empty, too long or holds control characters";
        return false;
    }
    if (!Address(folder, address, path)) {
        error = "the data folder's path is too long for a socket";
        return false;
    }
    int connection = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (connection < 0 || connect(connection, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        error = std::string("the running game takes no links (") + std::strerror(errno) + ")";
        if (connection >= 0) {
            close(connection);
        }
        return false;
    }
    std::string line = link + "\n";
    bool sent = write(connection, line.data(), line.size()) == static_cast<ssize_t>(line.size());
    if (!sent) {
        error = std::string("the link could not be written (") + std::strerror(errno) + ")";
    }
    close(connection);
    return sent;
}

void LinkHandOff::BeginFrame() {
    if (listener < 0) {
        return;
    }
    const auto now = std::chrono::steady_clock::now();
    // `lastCheck` is empty at first, so the first call looks at once; later calls look again only
    // after CHECK_INTERVAL.
    if (lastCheck && now - *lastCheck < CHECK_INTERVAL) {
        return;
    }
    lastCheck = now;
    for (;;) {
        int connection = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        // Normally this means that no launch is waiting any more, so one check handles all that
        // have queued up.
        if (connection < 0) {
            return;
        }
        std::string link = ReadLine(connection);
        close(connection);
        // Tested again here, since another program may connect to the socket without going through
        // Send.
        if (Acceptable(link)) {
            Log::Message("links: a second launch handed over a link");
            DeepLinks::Receive(link);
        } else {
            Log::Warning("links: a second launch sent something that is not a link; it is ignored");
        }
    }
}

} // namespace engine
