#pragma once

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

#include <cstdint>
#include <vector>

namespace engine {

/// The one source of random numbers (PCG32), seeded at start so a seed replays the same game.
class Random {
public:
    static void InitState(std::uint64_t seed);
    /// A float in [0, 1], both ends included.
    static float value();
    /// A float in [min, max], both ends included.
    static float Range(float min, float max);
    /// An int in [min, max): the upper end is excluded; min when max <= min.
    static int Range(int min, int max);
    /// A point inside the sphere of radius 1.
    static Vector3 insideUnitSphere();
    static Vector3 onUnitSphere();
    /// A rotation drawn evenly over all rotations.
    static Quaternion rotationUniform();
    static std::uint32_t NextUInt();

    /// Tests: the next calls to value (and the ranges built on it) return these values in order,
    /// then the generator takes over again.
    static void ScriptValues(std::vector<float> values);
    static void ClearScript();
};

} // namespace engine
