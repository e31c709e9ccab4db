/*
 * Averages the frame rate over an interval and writes it to a text on the same object, removing
 * itself when Start finds none.
 */
#include "game/screens/FramesPerSecond.h"

#include "game/screens/WorldText.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"

#include <cmath>
#include <cstdio>

void FramesPerSecond::Start() {
    timeLeft = updateInterval;
    text = GetComponent<engine::Text>();
    textMesh = WorldText::On(gameObject());
    if (!text && !textMesh) {
        SetEnabled(false);
        engine::Destroy(this);
    }
}

void FramesPerSecond::Update() {
    float frameTime = engine::Time::deltaTime();
    timeLeft -= frameTime;
    if (frameTime > 0.0f) {
        // Skipped for a zero frame time, which would divide by zero.
        accum += engine::Time::timeScale() / frameTime;
    }
    ++frames;
    if (timeLeft > 0.0f) {
        return;
    }
    // The mean of the per-frame rates: at time scale 1, frames of 0.01 s and 0.03 s give (100 +
    // 33.3) / 2, shown as 67.
    FPS = frames > 0 ? accum / static_cast<float>(frames) : 0.0f;
    char reading[32];
    std::snprintf(reading, sizeof reading, "FPS\n%02ld", std::lround(FPS));
    if (engine::Text* label = text.get()) {
        label->text = reading;
    } else if (engine::Component* mesh = textMesh.get()) {
        WorldText::Set(mesh, reading);
    }
    timeLeft = updateInterval;
    accum = 0.0f;
    frames = 0;
}
