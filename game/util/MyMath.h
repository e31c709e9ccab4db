#pragma once

#include "engine/core/Quaternion.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

#include <array>

namespace engine {
class Camera;
class Transform;
} // namespace engine

/// Small numeric helpers shared by the match and the screens. Angles are in degrees.
class MyMath {
public:
    /// Starts near 0, overshoots to about 1.07 at t = 0.32 and settles at 1; defined for any t.
    static float EaseOutElastic(float t);
    static float EaseInQuad(float t) { return t * t; }
    /// The rectangle is its minimum corner with width and height; touching an edge does not count.
    static bool CircleRectangleIntersectTest(const engine::Rect& rect, engine::Vector2 circleCenter,
                                             float circleRadius);

    /// One step into (-180, 180]: subtracts or adds 360 once.
    static float NormalizedAngle(float inputAngle);
    /// Into [-180, 180].
    static float WrapAngle(float angle);
    static float RotateTowards(float from, float to, float maxAngle);
    /// The difference of the two vectors' angles in the xy plane; logs the first vector and its angle.
    static float AngleBtwVectors(const engine::Vector3& firstVector, const engine::Vector3& secondVector);
    /// val brought into [0, max); 0 when max <= 0.
    static int RepeatIndex(int val, int max);
    /// a + b held at the int limits instead of overflowing: counters stop at their largest value.
    static int SaturatingAdd(int a, int b);

    /// The fraction a spring of this strength covers in deltaTime, integrated in millisecond steps.
    static float SpringLerp(float strength, float deltaTime);
    static float SpringLerp(float from, float to, float strength, float deltaTime);
    static engine::Vector2 SpringLerp(engine::Vector2 from, engine::Vector2 to, float strength,
                                      float deltaTime);
    static engine::Vector3 SpringLerp(const engine::Vector3& from, const engine::Vector3& to, float strength,
                                      float deltaTime);
    static engine::Quaternion SpringLerp(const engine::Quaternion& from, const engine::Quaternion& to,
                                         float strength, float deltaTime);
    /// Damps velocity in place; returns the distance covered meanwhile.
    static engine::Vector3 SpringDampen(engine::Vector3& velocity, float strength, float deltaTime);
    static engine::Vector2 SpringDampen(engine::Vector2& velocity, float strength, float deltaTime);

    static float DistancePointToLineSegment(engine::Vector2 point, engine::Vector2 a, engine::Vector2 b);
    /// 0 inside the quadrilateral, else the distance to its nearest edge.
    static float DistanceToRectangle(const std::array<engine::Vector2, 4>& screenPoints,
                                     engine::Vector2 mousePos);
    /// The four world points projected to screen points by `cam`, then as above.
    static float DistanceToRectangle(const std::array<engine::Vector3, 4>& worldPoints,
                                     engine::Vector2 mousePos, const engine::Camera& cam);
    /// A world point seen by `worldCam`, placed at the same viewport point (and distance) of `uiCam`; in the
    /// local space of relativeTo's parent when relativeTo and its parent exist.
    static engine::Vector3 WorldToLocalPoint(const engine::Vector3& worldPos, const engine::Camera& worldCam,
                                             const engine::Camera& uiCam,
                                             const engine::Transform* relativeTo);
    /// A height in pixels scaled for the screen's density, made even.
    static int AdjustByDPI(float height);
    /// Rounds each component to the nearest whole number, halves to even.
    static engine::Vector3 Round(const engine::Vector3& v);
    /// The squared distance of testpt from the axis pt1-pt2, or -1 when outside the cylinder.
    static float IsInsideCylinder(const engine::Vector3& pt1, const engine::Vector3& pt2, float lengthsq,
                                  float radius_sq, const engine::Vector3& testpt);
};
