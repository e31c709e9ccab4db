/*
 * Declares a debug check that hands a failed condition, with its source text and place, to
 * AssertFailed.
 */
#pragma once

namespace engine {

/// Called when an ENGINE_ASSERT fails in a debug build; tests may replace it to record failures.
using AssertHook = void (*)(const char* condition, const char* message, const char* file, int line);
void SetAssertHook(AssertHook hook);
void AssertFailed(const char* condition, const char* message, const char* file, int line);

} // namespace engine

#ifndef NDEBUG
// The do-while makes the macro a single statement, so it works in an if without braces. The macro
// itself does not stop the program once AssertFailed returns.
#define ENGINE_ASSERT(cond, message)                                                                         \
    do {                                                                                                     \
        if (!(cond)) {                                                                                       \
            ::engine::AssertFailed(#cond, message, __FILE__, __LINE__);                                      \
        }                                                                                                    \
    } while (false)
#else
// The condition is not evaluated under NDEBUG, so it must have no side effects the program needs.
#define ENGINE_ASSERT(cond, message)                                                                         \
    do {                                                                                                     \
    } while (false)
#endif
