/*
 * Holds stateless arithmetic for angles, springs, bounded integers and distances on screen and in
 * space. The spring functions share one time base, SpringSteps, which turns a frame time into
 * whole milliseconds, so the way time is cut into frames hardly changes the motion. Their vector
 * and quaternion forms feed the scalar fraction into a Lerp or Slerp. A distance to a rectangle
 * goes from world points to screen points and then to the four edges.
 */
#include "game/util/MyMath.h"

#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

#include <algorithm>
#include <limits>
#include <cmath>
#include <cstdio>

using engine::Vector2;
using engine::Vector3;

namespace {

int SpringSteps(float deltaTime) {
    return static_cast<int>(std::nearbyint(std::min(deltaTime, 1.0f) * 1000.0f));
}

std::string FormatFloat(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
    return text;
}

} // namespace

float MyMath::EaseOutElastic(float t) {
    float u = t / 1.036f + 0.036f;
    // A u of 0 would divide by zero below. The shift above keeps t = 0 away from it: u is then
    // 0.036 and the result about -0.002.
    if (u == 0.0f || u == 1.0f) {
        return u;
    }
    return 1.0f + (0.04f * std::sin(10.0f * (u - 1.8f))) * (u - 1.0f) / u;
}

bool MyMath::CircleRectangleIntersectTest(const engine::Rect& rect, Vector2 circleCenter,
                                          float circleRadius) {
    // Clamping the centre to the rectangle gives its nearest point, which is the centre itself
    // when that lies inside. For a rectangle from (0, 0) to (10, 10) and a centre at (13, 5), it
    // is (10, 5), so a radius of 3 just touches and returns false.
    float px = std::max(rect.x, std::min(circleCenter.x, rect.x + rect.width));
    float py = std::max(rect.y, std::min(circleCenter.y, rect.y + rect.height));
    float dx = circleCenter.x - px;
    float dy = circleCenter.y - py;
    return dx * dx + dy * dy < circleRadius * circleRadius;
}

// Of the two equal ends, 180 is kept and -180 becomes 180; 190 becomes -170.
float MyMath::NormalizedAngle(float inputAngle) {
    if (inputAngle > 180.0f) {
        return inputAngle - 360.0f;
    }
    if (inputAngle <= -180.0f) {
        return inputAngle + 360.0f;
    }
    return inputAngle;
}

// Loops, so it takes angles several turns away, and leaves both 180 and -180 as they are.
float MyMath::WrapAngle(float angle) {
    while (angle > 180.0f) {
        angle -= 360.0f;
    }
    while (angle < -180.0f) {
        angle += 360.0f;
    }
    return angle;
}

// Turns the shorter way round: from 170 to -170 the difference of -340 wraps to 20, so a maxAngle
// of 5 gives 175. The sum is not wrapped again; a maxAngle of 30 gives 190.
float MyMath::RotateTowards(float from, float to, float maxAngle) {
    float d = WrapAngle(to - from);
    if (std::fabs(d) > maxAngle) {
        d = (d > 0.0f ? 1.0f : (d < 0.0f ? -1.0f : 0.0f)) * maxAngle;
    }
    return from + d;
}

float MyMath::AngleBtwVectors(const Vector3& firstVector, const Vector3& secondVector) {
    float a1 = std::atan2(firstVector.y, firstVector.x) * 57.3f;
    float a2 = std::atan2(secondVector.y, secondVector.x) * 57.3f;
    engine::Log::Message(FormatFloat(firstVector.x) + "," + FormatFloat(firstVector.z) + " : " +
                         FormatFloat(a1));
    return a2 - a1;
}

int MyMath::SaturatingAdd(int a, int b) {
    // Widened before adding, because overflow in int is undefined behaviour.
    long long sum = static_cast<long long>(a) + b;
    return static_cast<int>(
        std::clamp<long long>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

int MyMath::RepeatIndex(int val, int max) {
    // With a max of 0 or less the loops below might never end. For a max of 5, -1 becomes 4 and 12
    // becomes 2.
    if (max <= 0) {
        return 0;
    }
    while (val < 0) {
        val += max;
    }
    while (val >= max) {
        val -= max;
    }
    return val;
}

float MyMath::SpringLerp(float strength, float deltaTime) {
    int n = SpringSteps(deltaTime);
    float r = 0.0f;
    for (int i = 0; i < n; ++i) {
        // Each step covers a thousandth of strength of what is left, so n steps give 1 - (1 -
        // strength * 0.001)^n. Strength 10 over 0.016 seconds gives about 0.149.
        r += (1.0f - r) * strength * 0.001f;
    }
    return r;
}

float MyMath::SpringLerp(float from, float to, float strength, float deltaTime) {
    int n = SpringSteps(deltaTime);
    for (int i = 0; i < n; ++i) {
        from += (to - from) * strength * 0.001f;
    }
    return from;
}

Vector2 MyMath::SpringLerp(Vector2 from, Vector2 to, float strength, float deltaTime) {
    return Vector2::Lerp(from, to, SpringLerp(strength, deltaTime));
}

Vector3 MyMath::SpringLerp(const Vector3& from, const Vector3& to, float strength, float deltaTime) {
    return Vector3::Lerp(from, to, SpringLerp(strength, deltaTime));
}

engine::Quaternion MyMath::SpringLerp(const engine::Quaternion& from, const engine::Quaternion& to,
                                      float strength, float deltaTime) {
    return engine::Quaternion::Slerp(from, to, SpringLerp(strength, deltaTime));
}

// Closed form of the per-millisecond decay: velocity shrinks by k each step, and (a - 1) / log(k)
// is the integral of that decay over n steps. It needs a strength strictly between 0 and 1000, so
// that log(k) is finite and not zero. Strength 10 over 16 steps leaves about 0.851 of the
// velocity.
Vector3 MyMath::SpringDampen(Vector3& velocity, float strength, float deltaTime) {
    int n = SpringSteps(deltaTime);
    float k = 1.0f - strength * 0.001f;
    float a = std::pow(k, static_cast<float>(n));
    Vector3 covered = velocity * ((a - 1.0f) / std::log(k)) * 0.06f;
    velocity *= a;
    return covered;
}

Vector2 MyMath::SpringDampen(Vector2& velocity, float strength, float deltaTime) {
    int n = SpringSteps(deltaTime);
    float k = 1.0f - strength * 0.001f;
    float a = std::pow(k, static_cast<float>(n));
    Vector2 covered = velocity * ((a - 1.0f) / std::log(k)) * 0.06f;
    // Comes after covered, which needs the velocity from before the damping.
    velocity *= a;
    return covered;
}

float MyMath::DistancePointToLineSegment(Vector2 point, Vector2 a, Vector2 b) {
    Vector2 ab = b - a;
    float lengthSq = ab.sqrMagnitude();
    if (lengthSq == 0.0f) {
        return Vector2::Distance(point, a);
    }
    // The clamp keeps the nearest point on the segment. With a at (0, 0), b at (10, 0) and the
    // point at (13, 4), t falls from 1.3 to 1 and the distance is 5, measured from b.
    float t = std::clamp(Vector2::Dot(point - a, ab) / lengthSq, 0.0f, 1.0f);
    return Vector2::Distance(point, a + ab * t);
}

float MyMath::DistanceToRectangle(const std::array<Vector2, 4>& screenPoints, Vector2 mousePos) {
    bool inside = false;
    for (std::size_t i = 0, j = 3; i < 4; j = i++) {
        const Vector2& pi = screenPoints[i];
        const Vector2& pj = screenPoints[j];
        // Each edge crossed by a ray running right from the mouse flips inside, so an odd count
        // means inside. The first condition also skips horizontal edges, whose division would be
        // by zero. The points must follow the outline in order, either way round.
        if ((pi.y > mousePos.y) != (pj.y > mousePos.y) &&
            mousePos.x < (pj.x - pi.x) * (mousePos.y - pi.y) / (pj.y - pi.y) + pi.x) {
            inside = !inside;
        }
    }
    if (inside) {
        return 0.0f;
    }
    float best = DistancePointToLineSegment(mousePos, screenPoints[0], screenPoints[1]);
    for (std::size_t i = 1; i < 4; ++i) {
        best =
            std::min(best, DistancePointToLineSegment(mousePos, screenPoints[i], screenPoints[(i + 1) % 4]));
    }
    return best;
}

float MyMath::DistanceToRectangle(const std::array<Vector3, 4>& worldPoints, Vector2 mousePos,
                                  const engine::Camera& cam) {
    std::array<Vector2, 4> screenPoints;
    for (std::size_t i = 0; i < 4; ++i) {
        Vector3 screen = cam.WorldToScreenPoint(worldPoints[i]);
        screenPoints[i] = {screen.x, screen.y};
    }
    return DistanceToRectangle(screenPoints, mousePos);
}

Vector3 MyMath::WorldToLocalPoint(const Vector3& worldPos, const engine::Camera& worldCam,
                                  const engine::Camera& uiCam, const engine::Transform* relativeTo) {
    Vector3 viewport = worldCam.WorldToViewportPoint(worldPos);
    Vector3 point = uiCam.ViewportToWorldPoint(viewport);
    if (relativeTo && relativeTo->parent()) {
        return relativeTo->parent()->InverseTransformPoint(point);
    }
    return point;
}

int MyMath::AdjustByDPI(float height) {
    float dpi = engine::Screen::dpi();
    if (dpi == 0.0f) {
        // A desktop build; a phone build would take 160 here.
        dpi = 96.0f;
    }
    int v = static_cast<int>(std::nearbyint(96.0f / dpi * height));
    // An odd height goes up by one: at 96 dpi, 33 becomes 34.
    return v % 2 != 0 ? v + 1 : v;
}

Vector3 MyMath::Round(const Vector3& v) {
    return {std::nearbyint(v.x), std::nearbyint(v.y), std::nearbyint(v.z)};
}

float MyMath::IsInsideCylinder(const Vector3& pt1, const Vector3& pt2, float lengthsq, float radius_sq,
                               const Vector3& testpt) {
    Vector3 d = pt2 - pt1;
    Vector3 p = testpt - pt1;
    float dot = Vector3::Dot(p, d);
    // lengthsq must be the squared length of pt2 - pt1, so dot runs from 0 at one cap to lengthsq
    // at the other.
    if (dot < 0.0f || dot > lengthsq) {
        return -1.0f;
    }
    // Pythagoras without a square root: for an axis from the origin to (0, 10, 0) and a point at
    // (3, 4, 0), 25 - 40 * 40 / 100 leaves 9.
    float s = Vector3::Dot(p, p) - dot * dot / lengthsq;
    return s > radius_sq ? -1.0f : s;
}
