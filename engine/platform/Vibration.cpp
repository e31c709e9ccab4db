#include "engine/platform/Vibration.h"
#include "engine/platform/Gamepads.h"

namespace engine {

namespace {
int requests = 0;
// About as long and as strong as a phone's buzz.
constexpr float RUMBLE_STRENGTH = 0.6f;
constexpr int RUMBLE_MILLISECONDS = 250;
} // namespace

void Vibration::Vibrate() {
    ++requests;
    Gamepads::Rumble(RUMBLE_STRENGTH, RUMBLE_MILLISECONDS);
}

int Vibration::count() {
    return requests;
}

void Vibration::Reset() {
    requests = 0;
}

} // namespace engine
