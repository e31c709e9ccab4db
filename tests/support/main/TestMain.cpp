#include "tests/support/EngineAsserts.h"

#include <gtest/gtest.h>

// Every test binary's main: a misuse the engine asserts on fails the test that made it.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    InstallTestAssertHook();
    return RUN_ALL_TESTS();
}
