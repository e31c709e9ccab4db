/*
 * Decides through two counters what a failed engine assert does: with an expectation alive it is
 * only counted, otherwise it fails the test at the assert's own place.
 */
#include "tests/support/EngineAsserts.h"

#include "engine/core/Assert.h"

namespace {

int expectations = 0;
int counted = 0;

void FailTheTest(const char* condition, const char* message, const char* file, int line) {
    if (expectations > 0) {
        ++counted;
        return;
    }
    ADD_FAILURE_AT(file, line) << "engine assert failed: " << condition << " (" << message << ")";
}

} // namespace

void InstallTestAssertHook() {
    engine::SetAssertHook(FailTheTest);
}

ExpectedEngineAsserts::ExpectedEngineAsserts() {
    // Only the outermost expectation clears the count, so nested ones share a single total.
    if (expectations++ == 0) {
        counted = 0;
    }
}

ExpectedEngineAsserts::~ExpectedEngineAsserts() {
    --expectations;
}

int ExpectedEngineAsserts::count() const {
    return counted;
}

bool ExpectedEngineAsserts::enabled() {
#ifdef NDEBUG
    return false;
#else
    return true;
#endif
}
