#pragma once

#include "engine/core/Vector3.h"

namespace engine {

/// The active world's settings, reachable from game code.
class Physics {
public:
    /// (0, 0, 0) when there is no world.
    static Vector3 gravity();
    static void SetGravity(const Vector3& gravity);
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
};

} // namespace engine
