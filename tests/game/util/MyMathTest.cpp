/*
 * Pins the MyMath functions that need no camera to worked values, mostly at their edges: exact
 * contact, the ends of angle ranges, segments without length and halves in rounding. The tests
 * share no fixture, so a test that captures the log or changes the screen does so within its own
 * body.
 */
#include "game/util/MyMath.h"

#include "engine/core/Log.h"
#include "engine/core/Screen.h"

#include <gtest/gtest.h>

#include <cmath>

using engine::Vector2;
using engine::Vector3;

TEST(MyMath, EaseOutElasticMatchesItsReferenceValues) {
    struct Case {
        float t;
        float expected;
    };
    const Case cases[] = {{0.0f, -0.0020f}, {0.1f, 0.7845f}, {0.2f, 0.9998f}, {0.32f, 1.0696f},
                          {0.5f, 1.0091f},  {0.6f, 0.9835f}, {0.9f, 1.0019f}, {1.0f, 1.0000f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        // The tolerance is half a unit of the fourth decimal, the precision of the table.
        EXPECT_NEAR(MyMath::EaseOutElastic(c.t), c.expected, 0.00005f);
    }
    EXPECT_LT(MyMath::EaseOutElastic(0.0f), 0.0f) << "it starts slightly below 0";
    float peak = 0.0f;
    // Scans the whole curve in steps of 0.001, so an overshoot higher than the table's value near
    // 0.32 would be noticed.
    for (float t = 0.0f; t <= 1.0f; t += 0.001f) {
        peak = std::max(peak, MyMath::EaseOutElastic(t));
    }
    EXPECT_NEAR(peak, 1.0696f, 0.0005f);
    // The input is not clamped to 0: (-0.5) squared is 0.25.
    EXPECT_FLOAT_EQ(MyMath::EaseInQuad(-0.5f), 0.25f);
}

TEST(MyMath, CircleRectangleOverlapIsStrict) {
    engine::Rect rect{0, 0, 10, 4};
    struct Case {
        Vector2 centre;
        float radius;
        bool expected;
    };
    const Case cases[] = {
        {{5, 2}, 0.1f, true}, // centre inside
        {{12, 2}, 2.0f, false}, // touches the right edge exactly
        {{12, 2}, 2.01f, true}, // reaches over it
        {{13, 8}, 5.0f, false}, // the corner (10, 4) at distance exactly 5
        {{13, 8}, 5.01f, true}, {{-1, -1}, 1.0f, false}, // corner at distance sqrt 2
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.centre.x << "," << c.centre.y << " r " << c.radius);
        EXPECT_EQ(MyMath::CircleRectangleIntersectTest(rect, c.centre, c.radius), c.expected);
    }
}

TEST(MyMath, AngleHelpers) {
    // The range is above -180 up to and including 180, reached by at most one turn: 190 - 360 =
    // -170, -180 + 360 = 180, but 700 - 360 stays at 340. WrapAngle takes off as many turns as
    // needed, 700 - 720 = -20, and keeps -180.
    EXPECT_FLOAT_EQ(MyMath::NormalizedAngle(190.0f), -170.0f);
    EXPECT_FLOAT_EQ(MyMath::NormalizedAngle(-180.0f), 180.0f);
    EXPECT_FLOAT_EQ(MyMath::NormalizedAngle(700.0f), 340.0f) << "one step only";
    EXPECT_FLOAT_EQ(MyMath::WrapAngle(700.0f), -20.0f);
    EXPECT_FLOAT_EQ(MyMath::WrapAngle(-180.0f), -180.0f);
    EXPECT_FLOAT_EQ(MyMath::RotateTowards(170.0f, -170.0f, 5.0f), 175.0f) << "the short way round";
    EXPECT_FLOAT_EQ(MyMath::RotateTowards(10.0f, 12.0f, 5.0f), 12.0f);
    // Negative indices count from the end, 9 wraps to 9 - 2 * 4 = 1, and an empty range gives 0
    // instead of dividing by zero.
    EXPECT_EQ(MyMath::RepeatIndex(-1, 4), 3);
    EXPECT_EQ(MyMath::RepeatIndex(9, 4), 1);
    EXPECT_EQ(MyMath::RepeatIndex(3, 0), 0);

    // In place before the call, because AngleBtwVectors writes a log line as well as returning the
    // angle.
    engine::LogCapture log;
    float d = MyMath::AngleBtwVectors({1, 0, 2}, {0, 1, 0});
    EXPECT_FLOAT_EQ(d, std::atan2(1.0f, 0.0f) * 57.3f) << "57.3 degrees a radian, not 180/pi";
    ASSERT_EQ(log.entries().size(), 1u);
    EXPECT_EQ(log.entries()[0].text, "1,2 : 0");
}

TEST(MyMath, SpringsIntegrateInMillisecondSteps) {
    float r = MyMath::SpringLerp(10.0f, 0.1f);
    // At strength 10 each millisecond leaves 1 - 10 * 0.001 = 0.99 of the gap. After 100 steps
    // about 0.366 is left, so r is about 0.634.
    EXPECT_NEAR(r, 1.0f - std::pow(0.99f, 100.0f), 1e-4f);
    EXPECT_FLOAT_EQ(MyMath::SpringLerp(10.0f, 5.0f), MyMath::SpringLerp(10.0f, 1.0f))
        << "deltaTime is capped at 1 s";
    EXPECT_NEAR(MyMath::SpringLerp(0.0f, 10.0f, 10.0f, 0.1f), 10.0f * r, 1e-3f);
    Vector3 v{10, 0, 0};
    // Changes v in place to the damped velocity, about 3.66, and returns the distance covered,
    // about 37.85.
    Vector3 covered = MyMath::SpringDampen(v, 10.0f, 0.1f);
    float a = std::pow(0.99f, 100.0f);
    EXPECT_NEAR(v.x, 10.0f * a, 1e-3f);
    EXPECT_NEAR(covered.x, 10.0f * (a - 1.0f) / std::log(0.99f) * 0.06f, 1e-3f);
}

TEST(MyMath, DistancesAndRounding) {
    EXPECT_FLOAT_EQ(MyMath::DistancePointToLineSegment({0, 5}, {-1, 0}, {1, 0}), 5.0f);
    EXPECT_FLOAT_EQ(MyMath::DistancePointToLineSegment({4, 4}, {0, 0}, {1, 0}), 5.0f) << "clamped to the end";
    // Both ends coincide, so the projection onto the segment would divide by a zero length. The
    // distance to that one point is used.
    EXPECT_FLOAT_EQ(MyMath::DistancePointToLineSegment({3, 4}, {0, 0}, {0, 0}), 5.0f)
        << "a degenerate segment";
    std::array<Vector2, 4> square{Vector2{0, 0}, Vector2{2, 0}, Vector2{2, 2}, Vector2{0, 2}};
    EXPECT_FLOAT_EQ(MyMath::DistanceToRectangle(square, {1, 1}), 0.0f);
    EXPECT_FLOAT_EQ(MyMath::DistanceToRectangle(square, {5, 1}), 3.0f);
    Vector3 rounded = MyMath::Round({0.5f, 1.5f, -2.5f});
    EXPECT_EQ(rounded, Vector3(0, 2, -2)) << "halves go to the even neighbour";
    // The 100 and the 4 are the squared length and the squared radius. One unit off the axis is
    // inside, three units give 9 > 4 and are outside, and y = 11 is past the end at 10.
    EXPECT_FLOAT_EQ(MyMath::IsInsideCylinder({0, 0, 0}, {0, 10, 0}, 100.0f, 4.0f, {1, 5, 0}), 1.0f);
    EXPECT_FLOAT_EQ(MyMath::IsInsideCylinder({0, 0, 0}, {0, 10, 0}, 100.0f, 4.0f, {3, 5, 0}), -1.0f);
    EXPECT_FLOAT_EQ(MyMath::IsInsideCylinder({0, 0, 0}, {0, 10, 0}, 100.0f, 4.0f, {0, 11, 0}), -1.0f);
}

TEST(MyMath, AdjustByDpiScalesToNinetySixAndMakesEven) {
    engine::Screen::Set(540, 960, 0.0f);
    EXPECT_EQ(MyMath::AdjustByDPI(33.0f), 34) << "unknown density reads as 96 on desktop";
    engine::Screen::Set(540, 960, 192.0f);
    EXPECT_EQ(MyMath::AdjustByDPI(40.0f), 20);
    // 42 * 96 / 192 is 21, which is odd and so goes up to 22.
    EXPECT_EQ(MyMath::AdjustByDPI(42.0f), 22);
    engine::Screen::Reset();
}
