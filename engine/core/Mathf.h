/*
 * Float helpers for clamping, blending and stepping; apart from LerpUnclamped, the blends hold
 * their factor to 0 to 1.
 */
#pragma once

#include <algorithm>
#include <cmath>

namespace engine::Mathf {

inline constexpr float PI = 3.14159265358979f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;

constexpr float Clamp(float v, float lo, float hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
constexpr float Clamp01(float v) {
    return Clamp(v, 0.0f, 1.0f);
}
constexpr float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
constexpr float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
inline float InverseLerp(float a, float b, float v) {
    // Equal ends would divide by zero, so they give 0.
    return a != b ? Clamp01((v - a) / (b - a)) : 0.0f;
}
inline float MoveTowards(float current, float target, float maxDelta) {
    // Lands exactly on the target once within reach: 9 towards 10 by 3 gives 10, not 12.
    return std::fabs(target - current) <= maxDelta ? target
                                                   : current + std::copysign(maxDelta, target - current);
}
constexpr float Sign(float v) {
    // Zero counts as positive.
    return v >= 0.0f ? 1.0f : -1.0f;
}
inline float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    // Flattens both ends: 0.25 becomes 0.15625.
    t = t * t * (3.0f - 2.0f * t);
    return from + (to - from) * t;
}

} // namespace engine::Mathf
