#pragma once

#include "engine/core/Color.h"
#include "engine/core/Vector3.h"

#include <vector>

namespace engine {

/// Lines in world space gathered during a frame (colliders, cloth, paths) and drawn by the renderer when
/// debug drawing is on (F3 in developer mode). Cleared after each frame is drawn.
class DebugDraw {
public:
    struct Line {
        Vector3 from;
        Vector3 to;
        Color color;
    };

    static bool enabled();
    static void SetEnabled(bool enabled);
    static void AddLine(const Vector3& from, const Vector3& to, const Color& color);
    static const std::vector<Line>& lines();
    static void Clear();
};

} // namespace engine
