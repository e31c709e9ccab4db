/*
 * Keeps one process-wide clock that BeginFrame moves on per frame and AdvanceFixed per fixed step,
 * while the getters return the stored values. Scaled and unscaled time accumulate side by side in
 * doubles, and fixed time moves on separately from both.
 */
#include "engine/core/Time.h"

#include <algorithm>

namespace engine {

namespace {

struct Clock {
    double time = 0.0;
    double unscaledTime = 0.0;
    double fixedTime = 0.0;
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float timeScale = 1.0f;
    std::uint64_t frameCount = 0;
    float fps = 0.0f;
    float fpsWindow = 0.0f;
    int fpsFrames = 0;
};

Clock clock;

} // namespace

double Time::time() {
    return clock.time;
}
float Time::deltaTime() {
    return clock.deltaTime;
}
float Time::unscaledDeltaTime() {
    return clock.unscaledDeltaTime;
}
double Time::unscaledTime() {
    return clock.unscaledTime;
}
double Time::fixedTime() {
    return clock.fixedTime;
}
float Time::timeScale() {
    return clock.timeScale;
}
// Negative scales become 0, which stops scaled time. A new scale reaches deltaTime at the next
// BeginFrame.
void Time::SetTimeScale(float scale) {
    clock.timeScale = std::max(0.0f, scale);
}
std::uint64_t Time::frameCount() {
    return clock.frameCount;
}
float Time::measuredFps() {
    return clock.fps;
}

void Time::BeginFrame(float frameTime) {
    float unscaled = std::clamp(frameTime, 0.0f, MAX_DELTA_TIME);
    clock.frameCount += 1;
    clock.unscaledDeltaTime = unscaled;
    clock.unscaledTime += unscaled;
    clock.deltaTime = unscaled * clock.timeScale;
    clock.time += clock.deltaTime;
    // Adds the uncapped time, so a 2-second stall in a fresh window gives 1 / 2 = 0.5 fps although
    // unscaledTime moves on by only 1/3 second.
    clock.fpsWindow += frameTime;
    clock.fpsFrames += 1;
    if (clock.fpsWindow >= 0.5f) {
        clock.fps = static_cast<float>(clock.fpsFrames) / clock.fpsWindow;
        clock.fpsWindow = 0.0f;
        clock.fpsFrames = 0;
    }
}

void Time::AdvanceFixed() {
    clock.fixedTime += FIXED_DELTA_TIME;
}

void Time::Reset() {
    clock = Clock{};
}

} // namespace engine
