#pragma once

#include <string>

namespace engine {

/// Keeps one game per data folder: holds a lock on the folder's "floppy-hoops.lock" for as long as it
/// lives. The system drops the lock with the process, also when it is killed, so a crash never leaves a
/// folder locked.
class FolderLock {
public:
    enum class State {
        /// This process has the folder.
        Held,
        /// Another running process has it; `holder()` names it.
        InUse,
        /// No lock file can be made or opened (a folder this user cannot write); nothing can be written
        /// there either, so a game may still read it.
        Unavailable
    };

    FolderLock() = default;
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    State Lock(const std::string& folder);
    /// The other process ("process 1234"), after Lock answered InUse; the reason after Unavailable.
    const std::string& holder() const { return detail; }

    static constexpr const char* FILE_NAME = "floppy-hoops.lock";

private:
    int fd = -1;
    std::string detail;
};

} // namespace engine
