#pragma once

#include <gtest/gtest.h>

/// The tests' assert hook: a failed ENGINE_ASSERT fails the running test, unless an ExpectedEngineAsserts
/// is alive, which counts it instead. Installed by the tests' main.
void InstallTestAssertHook();

/// While alive, failed engine asserts are counted rather than failing the test: for tests of the soft
/// fallback after misuse. Asserts only exist in debug builds, so a release build counts none.
class ExpectedEngineAsserts {
public:
    ExpectedEngineAsserts();
    ~ExpectedEngineAsserts();
    ExpectedEngineAsserts(const ExpectedEngineAsserts&) = delete;
    ExpectedEngineAsserts& operator=(const ExpectedEngineAsserts&) = delete;

    int count() const;
    /// Whether this build has asserts at all.
    static bool enabled();
};

/// Runs the statement of a misuse: in a debug build the engine must assert on it, in a release build it
/// only takes the soft fallback.
#define EXPECT_ENGINE_ASSERT(statement)                                                                      \
    do {                                                                                                     \
        ExpectedEngineAsserts expectedAsserts_;                                                              \
        statement;                                                                                           \
        if (ExpectedEngineAsserts::enabled()) {                                                              \
            EXPECT_GT(expectedAsserts_.count(), 0) << "no engine assert for " #statement;                    \
        }                                                                                                    \
    } while (false)
