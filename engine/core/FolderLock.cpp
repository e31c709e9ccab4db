#include "engine/core/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

namespace engine {

FolderLock::~FolderLock() {
    if (fd >= 0) {
        ::close(fd);
    }
}

FolderLock::State FolderLock::Lock(const std::string& folder) {
    std::string path = (std::filesystem::path(folder) / FILE_NAME).string();
    fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        // A read-only folder may still hold a lock file of a running game: a read-only handle can lock too.
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    }
    if (fd < 0) {
        detail = std::string("cannot make ") + path + ": " + std::strerror(errno);
        return State::Unavailable;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        int error = errno;
        std::string text(32, '\0');
        ssize_t got = ::pread(fd, text.data(), text.size(), 0);
        text.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
        while (!text.empty() && (text.back() == '\n' || text.back() == '\0')) {
            text.pop_back();
        }
        ::close(fd);
        fd = -1;
        if (error != EWOULDBLOCK) {
            detail = std::string("cannot lock ") + path + ": " + std::strerror(error);
            return State::Unavailable;
        }
        detail = text.empty() ? "another process" : "process " + text;
        return State::InUse;
    }
    // The holder's number, for the message the next start shows; the lock itself is what counts.
    std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) == 0) {
        [[maybe_unused]] ssize_t written = ::pwrite(fd, pid.data(), pid.size(), 0);
    }
    return State::Held;
}

} // namespace engine
