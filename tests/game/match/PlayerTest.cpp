/*
 * Checks how a character's ragdoll answers jumps, a glove hit, wind, the court's bounds and a
 * pause. The tests act on two bodies of a bare match, the head for right jumps and the body root
 * for left ones, and compare their velocities or positions after stepping the world. A ragdoll
 * starts kinematic, so tests that set velocities or positions wake it first, while the glove and
 * wind tests start from the standing character on purpose.
 */
#include "game/extras/ModifiersManager.h"
#include "game/match/GameplayManager.h"
#include "game/match/Player.h"
#include "tests/support/MatchTesting.h"
#include "tests/support/TestWorld.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"

#include <gtest/gtest.h>

#include <string>

using engine::Rigidbody;
using engine::Vector3;
using namespace MatchTesting;

namespace {

// Compares axis by axis, so a failure names the component that is off.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 2e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// One jump: the gravity factor and head speed it starts from, its side, and the impulse the pushed
// body should take.
struct ImpulseCase {
    float gravity;
    float headVerticalSpeed;
    bool isRight;
    Vector3 impulse;
};

} // namespace

// The free bodies have no gravity, no drag and nothing to hit, so a body's change of velocity over one
// frame is exactly the impulse it took divided by its mass.
TEST(Player, JumpImpulsesFollowTheHeadsVerticalSpeed) {
    // The expected lift falls in a straight line from 1.5 at a head speed of -1 to 0.4 at 7, and
    // stays flat beyond both ends. At speed 3 it is 1.5 - 4 x 0.1375 = 0.95, so an upward force of
    // 10 gives 9.5. A left jump multiplies both components by 1.1, giving 10.45 and -5.5.
    const ImpulseCase cases[] = {
        {1.0f, -3.0f, true, {5.0f, 15.0f, 0.0f}},
        {1.0f, -1.0f, true, {5.0f, 15.0f, 0.0f}},
        {1.0f, 0.0f, true, {5.0f, 13.625f, 0.0f}},
        {1.0f, 3.0f, true, {5.0f, 9.5f, 0.0f}},
        {1.0f, 7.0f, true, {5.0f, 4.0f, 0.0f}},
        {1.0f, 9.0f, true, {5.0f, 4.0f, 0.0f}},
        {1.0f, -1.0f, false, {-5.5f, 16.5f, 0.0f}},
        {1.0f, 0.0f, false, {-5.5f, 14.9875f, 0.0f}},
        {1.0f, 3.0f, false, {-5.5f, 10.45f, 0.0f}},
        {1.0f, 7.0f, false, {-5.5f, 4.4f, 0.0f}},
        // Reversed gravity: the lift points down and the speed range is mirrored.
        {-1.0f, 1.0f, true, {5.0f, -15.0f, 0.0f}},
        {-1.0f, 0.0f, true, {5.0f, -13.625f, 0.0f}},
        {-1.0f, -3.0f, true, {5.0f, -9.5f, 0.0f}},
        {-1.0f, -7.0f, false, {-5.5f, -4.4f, 0.0f}},
        {-1.0f, 3.0f, false, {-5.5f, -16.5f, 0.0f}},
    };
    for (const ImpulseCase& c : cases) {
        SCOPED_TRACE("g " + std::to_string(c.gravity) + " head vy " + std::to_string(c.headVerticalSpeed) +
                     (c.isRight ? " right" : " left"));
        TestWorld world;
        BareMatch bare = BuildBareMatch(world);
        WakeRagdoll(world, *bare.player);
        bare.modifiers->gravity = c.gravity;
        Rigidbody* head = RightBody(*bare.player);
        Rigidbody* left = LeftBody(*bare.player);
        // The head's speed decides the lift for either side, so it is set even when the jump will
        // push the root.
        head->SetVelocity({0.0f, c.headVerticalSpeed, 0.0f});
        left->SetVelocity({});
        Rigidbody* pushed = c.isRight ? head : left;
        // Read after the speeds are set, so the difference below holds the jump's impulse and not
        // the starting speed.
        Vector3 before = pushed->velocity();

        bare.player->ApplyForce(c.isRight, 10.0f, 5.0f);
        world.Step();

        float mass = c.isRight ? FREE_RIGHT_MASS : FREE_LEFT_MASS;
        ExpectNear((pushed->velocity() - before) * mass, c.impulse);
    }
}

TEST(Player, TheFirstJumpTurnsTheRagdollOnEvenWhenTheGloveStunsIt) {
    TestWorld world;
    BareMatch bare = BuildBareMatch(world);
    Player& player = *bare.player;
    ASSERT_TRUE(RightBody(player)->isKinematic());

    // The hit lands while the character still stands. The jump 0.4 seconds later falls within the
    // stun: it wakes the ragdoll, but its impulse is dropped and the head stays at rest.
    player.GloveHit();
    world.StepSeconds(0.4f);
    player.ApplyForce(true, 10.0f, 5.0f);
    world.Step();
    EXPECT_TRUE(player.firstTimeForceApplied);
    EXPECT_FALSE(RightBody(player)->isKinematic());
    ExpectNear(RightBody(player)->velocity(), {}, 1e-4f);

    // About 0.55 seconds after the hit the stun is over, and the same call now lifts the head.
    world.StepSeconds(0.15f);
    player.ApplyForce(true, 10.0f, 5.0f);
    world.Step();
    EXPECT_GT(RightBody(player)->velocity().y, 1.0f);
}

TEST(Player, TheFirstGustThrowsAStandingCharacterOnceThenBlowsOnIt) {
    TestWorld world;
    BareMatch bare = BuildBareMatch(world);
    Player& player = *bare.player;
    // The test never asks for a jump itself, so the throw can come only from the wind.
    bare.modifiers->windDirection = {1.0f, 0.0f, 0.0f};

    world.Step();
    ASSERT_TRUE(player.firstTimeForceApplied);
    world.Step();
    // Thrown to the wind's side by a jump of upward force 100 at a still head (lift 1.3625).
    EXPECT_NEAR(RightBody(player)->velocity().y * FREE_RIGHT_MASS, 136.25f, 0.01f);
    // These readings are taken after the throw and serve as the baseline for the frames that
    // follow.
    float leftVy = LeftBody(player)->velocity().y;
    float headVy = RightBody(player)->velocity().y;
    float pushedX = RightBody(player)->velocity().x + LeftBody(player)->velocity().x;

    world.Step(3);
    // No second throw: only the sideways wind acts now.
    EXPECT_NEAR(RightBody(player)->velocity().y, headVy, 1e-3f);
    EXPECT_NEAR(LeftBody(player)->velocity().y, leftVy, 1e-3f);
    // The sideways speeds of both bodies are summed, so the gain counts whichever body the wind
    // pushes.
    EXPECT_GT(RightBody(player)->velocity().x + LeftBody(player)->velocity().x, pushedX + 1.0f);
}

TEST(Player, TheBoundsHoldTheBodyRootAtTheirFaces) {
    TestWorld world;
    BareMatch bare = BuildBareMatch(world);
    Player& player = *bare.player;
    WakeRagdoll(world, player);
    // Bounds of scale (8, 24, 0.65): x within 4, y from the floor at 0 to 12, z within 0.325.
    LeftBody(player)->SetPosition({10.0f, -3.0f, 2.0f});
    world.Step();
    // Each axis is held separately: 10 comes back to 4, -3 to the floor at 0, and 2 to 0.325.
    ExpectNear(LeftBody(player)->position(), {4.0f, 0.0f, 0.325f}, 0.02f);

    // The second position lies beyond the three opposite faces, so both ends of each axis are
    // covered.
    LeftBody(player)->SetPosition({-9.0f, 30.0f, -1.0f});
    world.Step();
    ExpectNear(LeftBody(player)->position(), {-4.0f, 12.0f, -0.325f}, 0.02f);
}

TEST(Player, APausedRagdollResumesWithItsVelocities) {
    TestWorld world;
    BareMatch bare = BuildBareMatch(world);
    Player& player = *bare.player;
    WakeRagdoll(world, player);
    // Linear and angular speed are both given, since a pause has to keep the two of them.
    RightBody(player)->SetVelocity({1.0f, 2.0f, 0.0f});
    RightBody(player)->SetAngularVelocity({0.0f, 0.0f, 3.0f});

    player.PauseRagdoll();
    world.StepSeconds(0.5f);
    EXPECT_TRUE(RightBody(player)->isKinematic());
    // Taken well into the pause, so the next frame shows whether the body is really standing
    // still.
    Vector3 held = RightBody(player)->position();
    world.Step();
    ExpectNear(RightBody(player)->position(), held, 1e-4f);

    player.ResumeRagdoll();
    world.Step(2);
    EXPECT_FALSE(RightBody(player)->isKinematic());
    ExpectNear(RightBody(player)->velocity(), {1.0f, 2.0f, 0.0f}, 0.01f);
    ExpectNear(RightBody(player)->angularVelocity(), {0.0f, 0.0f, 3.0f}, 0.01f);
}
