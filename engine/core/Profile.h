#pragma once

#include <chrono>

namespace engine {

/// Accumulates wall time per named scope; compiled in only with FLOPPY_PROFILE.
class ProfileScope {
public:
    explicit ProfileScope(const char* name) : name(name), start(std::chrono::steady_clock::now()) {}
    ~ProfileScope();

    /// Writes the totals gathered so far to the log and clears them.
    static void Report();

private:
    const char* name;
    std::chrono::steady_clock::time_point start;
};

} // namespace engine

#ifdef FLOPPY_PROFILE
#define PROFILE_CONCAT_INNER(a, b) a##b
#define PROFILE_CONCAT(a, b) PROFILE_CONCAT_INNER(a, b)
#define PROFILE_SCOPE(name) ::engine::ProfileScope PROFILE_CONCAT(profileScope, __LINE__)(name)
#else
#define PROFILE_SCOPE(name)                                                                                  \
    do {                                                                                                     \
    } while (false)
#endif
