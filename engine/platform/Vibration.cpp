#include "engine/platform/Vibration.h"

namespace engine {

namespace {
int requests = 0;
}

void Vibration::Vibrate() {
    ++requests;
}

int Vibration::count() {
    return requests;
}

void Vibration::Reset() {
    requests = 0;
}

} // namespace engine
