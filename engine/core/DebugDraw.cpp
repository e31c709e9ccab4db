/*
 * Holds one process-wide switch and line list; lines() returns the live list by reference, so
 * later adds and clears show through it.
 */
#include "engine/core/DebugDraw.h"

namespace engine {

namespace {
bool drawing = false;
std::vector<DebugDraw::Line> frameLines;
} // namespace

bool DebugDraw::enabled() {
    return drawing;
}

void DebugDraw::SetEnabled(bool enabled) {
    drawing = enabled;
    // Otherwise lines gathered before switching off would still be returned by lines().
    if (!enabled) {
        frameLines.clear();
    }
}

void DebugDraw::AddLine(const Vector3& from, const Vector3& to, const Color& color) {
    if (drawing) {
        frameLines.push_back({from, to, color});
    }
}

const std::vector<DebugDraw::Line>& DebugDraw::lines() {
    return frameLines;
}

void DebugDraw::Clear() {
    frameLines.clear();
}

} // namespace engine
