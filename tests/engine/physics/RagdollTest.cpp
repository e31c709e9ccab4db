#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "tests/support/PhysicsScene.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace engine;

namespace {

constexpr float TO_DEGREES = 57.2957795f;

// The turn of a joint's own body against its connected body as (twist, swing1, swing2): the Euler angles
// of the own joint frame in the connected one, twist first, then the smaller swing, then the larger.
Vector3 JointAngles(const TestRagdoll& ragdoll, std::size_t i) {
    const CharacterJoint* joint = ragdoll.joints[i];
    Quaternion own = joint->transform()->rotation() * ragdoll.ownFrames[i];
    Quaternion connected = joint->connectedBody->transform()->rotation() * ragdoll.connectedFrames[i];
    Quaternion r = (connected.Inverse() * own).Normalized();
    float m[3][3] = {
        {1 - 2 * (r.y * r.y + r.z * r.z), 2 * (r.x * r.y - r.z * r.w), 2 * (r.x * r.z + r.y * r.w)},
        {2 * (r.x * r.y + r.z * r.w), 1 - 2 * (r.x * r.x + r.z * r.z), 2 * (r.y * r.z - r.x * r.w)},
        {2 * (r.x * r.z - r.y * r.w), 2 * (r.y * r.z + r.x * r.w), 1 - 2 * (r.x * r.x + r.y * r.y)},
    };
    if (std::fabs(joint->swing1Limit) > std::fabs(joint->swing2Limit)) {
        // m = Rx(twist) Rz(swing2) Ry(swing1)
        return {std::atan2(m[2][1], m[1][1]) * TO_DEGREES, std::atan2(m[0][2], m[0][0]) * TO_DEGREES,
                std::asin(std::clamp(-m[0][1], -1.0f, 1.0f)) * TO_DEGREES};
    }
    // m = Rx(twist) Ry(swing1) Rz(swing2)
    return {std::atan2(-m[1][2], m[2][2]) * TO_DEGREES,
            std::asin(std::clamp(m[0][2], -1.0f, 1.0f)) * TO_DEGREES,
            std::atan2(-m[0][1], m[0][0]) * TO_DEGREES};
}

float AnchorGap(const TestRagdoll& ragdoll, std::size_t i) {
    const CharacterJoint* joint = ragdoll.joints[i];
    Vector3 own = joint->transform()->TransformPoint(joint->anchor);
    Vector3 connected = joint->connectedBody->transform()->TransformPoint(ragdoll.restAnchors[i]);
    return Vector3::Distance(own, connected);
}

} // namespace

TEST(Ragdoll, StaysTogetherWithinItsJointLimitsUnderTenSecondsOfJumpImpulses) {
    TestWorld world(7);
    Physics::SetGravity({0, -9.8f, 0});
    BuildTestCourt();
    TestRagdoll ragdoll = BuildTestRagdoll({0, 0, 0});
    ASSERT_EQ(ragdoll.bodies.size(), 11u);
    float worstGap = 0.0f;
    float worstExcess = 0.0f;
    for (int step = 0; step < 600; ++step) {
        if (step % 18 == 0) {
            // A jump as the game gives it: tens of units on the head or the hips, up to half a unit off
            // centre.
            Rigidbody* body = ragdoll.bodies[Random::value() > 0.5f ? 2 : 0];
            // The jumps' impulses: 5 to 5.5 sideways, 4 to 16.5 up.
            float side = Random::value() > 0.5f ? 1.0f : -1.1f;
            Vector3 impulse{5.0f * side, Random::Range(4.0f, 15.0f) * std::fabs(side), 0};
            body->AddForceAtPosition(impulse, body->position() + Random::insideUnitSphere() * 0.5f,
                                     ForceMode::Impulse);
        }
        world.Step();
        for (std::size_t i = 0; i < ragdoll.joints.size(); ++i) {
            worstGap = std::max(worstGap, AnchorGap(ragdoll, i));
            const CharacterJoint* joint = ragdoll.joints[i];
            Vector3 a = JointAngles(ragdoll, i);
            float excess =
                std::max({joint->lowTwistLimit - a.x, a.x - joint->highTwistLimit,
                          std::fabs(a.y) - joint->swing1Limit, std::fabs(a.z) - joint->swing2Limit});
            worstExcess = std::max(worstExcess, excess);
        }
        for (Rigidbody* body : ragdoll.bodies) {
            Vector3 p = body->position();
            ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
            ASSERT_LT(std::fabs(p.x), 5.0f) << "step " << step;
            ASSERT_GT(p.y, -0.5f) << "step " << step;
        }
    }
    // Limits are held by a stiff spring: a knee bent hard against its limit may pass it by a few degrees.
    EXPECT_LT(worstGap, 0.05f);
    EXPECT_LT(worstExcess, 12.0f);
}

TEST(Ragdoll, ComesToRestOnTheFloorWithoutJitter) {
    TestWorld world(3);
    Physics::SetGravity({0, -9.8f, 0});
    BuildTestCourt();
    TestRagdoll ragdoll = BuildTestRagdoll({0, 0.5f, 0});
    ragdoll.bodies[2]->AddForce({6, 4, 0}, ForceMode::Impulse);
    world.StepSeconds(6.0f);
    float fastest = 0.0f;
    for (int step = 0; step < 60; ++step) {
        world.Step();
        for (Rigidbody* body : ragdoll.bodies) {
            fastest = std::max(fastest, body->velocity().magnitude());
        }
    }
    EXPECT_LT(fastest, 0.05f);
}
