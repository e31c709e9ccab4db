/*
 * Runs a pair of basketballs through waiting, release, fade-out and return, and checks the kick a
 * ball takes from a touched surface. The scene tests share a fixture that loads the main scene
 * into its own world; they call Activate and Deactivate, step simulated time and read the balls'
 * state. The step lengths are chosen to land inside a phase or just past it, so a change to a
 * phase's length moves what the later checks see. The kick test needs no world, as it calls a
 * static function with plain values.
 */
#include "game/extras/ModifiersManager.h"
#include "game/match/Basketball.h"
#include "game/match/BasketballCollider.h"
#include "tests/support/MatchTesting.h"
#include "tests/support/TestWorld.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using engine::GameObject;
using engine::Vector3;

namespace {

struct Balls : testing::Test {
    TestWorld world{12};
    Basketball* balls = nullptr;
    engine::Rigidbody* ball1 = nullptr;
    engine::Rigidbody* ball2 = nullptr;

    void SetUp() override {
        MatchTesting::LoadMain(world);
        balls = GameObject::Find("Basketball")->GetComponent<Basketball>();
        ball1 = balls->ball1->gameObject()->GetComponent<engine::Rigidbody>();
        ball2 = balls->ball2->gameObject()->GetComponent<engine::Rigidbody>();
    }

    float BoundsWidth() const { return balls->bounds->localScale().x; }
    // The whole resting state in one answer, so the start and the return after a fade are held to
    // the same conditions. The width can be compared exactly because doubling a float does not
    // round.
    bool Waiting() const {
        return !balls->ballActivated && !balls->ballInPlayArea && ball1->isKinematic() &&
               ball2->isKinematic() && balls->leftHolder->gameObject()->activeSelf() &&
               balls->rightHolder->gameObject()->activeSelf() &&
               BoundsWidth() == 2.0f * balls->initialBoundsScale.x;
    }
};

TEST_F(Balls, WaitOnTheirHoldersInABoxTwiceAsWideAsTheCourt) {
    EXPECT_TRUE(Waiting());
    world.StepSeconds(1.0f);
    EXPECT_EQ(balls->ball1->position(), balls->leftHolder->position() + Vector3(0.0f, 1.5f, 0.0f));
    EXPECT_EQ(balls->ball2->position(), balls->rightHolder->position() + Vector3(0.0f, 1.5f, 0.0f));
    // One holder stands low, the other high.
    float heights[2] = {balls->leftHolder->localPosition().y, balls->rightHolder->localPosition().y};
    // Sorting drops which side stands low, so the test accepts either arrangement.
    std::sort(heights, heights + 2);
    EXPECT_FLOAT_EQ(heights[0], 0.18f);
    EXPECT_FLOAT_EQ(heights[1], 0.42f);
}

TEST_F(Balls, AreReleasedNarrowTheBoxThenComeIntoTheCourt) {
    balls->Activate();
    world.Step(3);
    EXPECT_TRUE(balls->ballActivated);
    EXPECT_FALSE(balls->ballInPlayArea);
    EXPECT_FALSE(ball1->isKinematic());
    // Just over a second after the release the narrowing is about half done, so the width must lie
    // strictly between the two ends.
    world.StepSeconds(1.0f);
    // Half a second of pop-up, then the box narrows over one second.
    EXPECT_GT(BoundsWidth(), balls->initialBoundsScale.x);
    EXPECT_LT(BoundsWidth(), 2.0f * balls->initialBoundsScale.x);
    // About 1.65 seconds in, past the 1.5 at which the pop-up and the narrowing end together.
    world.StepSeconds(0.6f);
    EXPECT_EQ(BoundsWidth(), balls->initialBoundsScale.x);
    EXPECT_FALSE(balls->leftHolder->gameObject()->activeSelf());
    world.StepSeconds(0.6f);
    EXPECT_TRUE(balls->ballInPlayArea);
    for (auto* ball : {ball1, ball2}) {
        EXPECT_LT(std::fabs(ball->position().x), balls->initialBoundsScale.x / 2.0f);
    }
}

TEST_F(Balls, FadeOutAndReturnToTheirHolders) {
    balls->Activate();
    world.StepSeconds(3.0f);
    balls->Deactivate();
    world.StepSeconds(0.5f);
    float alpha = balls->GetBall1Material()->color().a;
    EXPECT_GT(alpha, 0.3f);
    EXPECT_LT(alpha, 0.7f);
    // The balls stay under physics while they fade and become kinematic again once back on the
    // holders.
    EXPECT_FALSE(ball1->isKinematic());
    world.StepSeconds(0.6f);
    EXPECT_TRUE(Waiting());
    EXPECT_EQ(balls->GetBall1Material()->color().a, 1.0f);
    EXPECT_EQ(balls->GetBall2Material()->color().a, 1.0f);
}

TEST_F(Balls, AReleaseDuringTheFadeKeepsTheFadeWhereItStopped) {
    balls->Activate();
    world.StepSeconds(3.0f);
    balls->Deactivate();
    world.StepSeconds(0.5f);
    float alpha = balls->GetBall1Material()->color().a;
    balls->Activate();
    world.StepSeconds(2.2f);
    // Exact equality shows both that the stopped fade no longer runs and that a new release does
    // not restore the opacity.
    EXPECT_EQ(balls->GetBall1Material()->color().a, alpha);
    EXPECT_TRUE(balls->ballInPlayArea);
}

TEST_F(Balls, BounceOffTheFloor) {
    balls->Activate();
    world.StepSeconds(2.5f);
    // Falling onto the floor, a ball is kicked back up well above where it met the floor.
    float lowest = 100.0f;
    // Starts again at each new low, so it ends as the highest point since the lowest one. Heights
    // of 3.0, 0.6 and 2.8 give a low of 0.6, a high of 2.8 and a rise of 2.2.
    float highestAfter = 0.0f;
    for (int frame = 0; frame < 180; ++frame) {
        world.Step();
        float y = ball1->position().y;
        if (y < lowest) {
            lowest = y;
            highestAfter = y;
        }
        highestAfter = std::max(highestAfter, y);
    }
    EXPECT_LT(lowest, 0.7f);
    EXPECT_GT(highestAfter - lowest, 2.0f);
}

struct KickCase {
    const char* touched;
    float gravity;
    float velocityX;
    Vector3 kick;
};

TEST(BasketballCollider, KicksOffTheFloorOrTheCeilingByTheSignOfGravity) {
    // The sign of the speed picks the side and its size does not matter: -2 and -1 both give
    // -5000. A surface that does not match the sign of gravity, or a wall, gives the zero vector.
    const KickCase cases[] = {
        {"Ground", 1.0f, 2.0f, {5000.0f, 10000.0f, 0.0f}},
        {"Ground", 1.0f, -2.0f, {-5000.0f, 10000.0f, 0.0f}},
        // A ball at rest goes right.
        {"Ground", 1.0f, 0.0f, {5000.0f, 10000.0f, 0.0f}},
        {"Ground", -1.0f, 2.0f, {}},
        {"GroundTop", -1.0f, -1.0f, {-5000.0f, -10000.0f, 0.0f}},
        {"GroundTop", 1.0f, 1.0f, {}},
        {"WallLeft", 1.0f, 1.0f, {}},
    };
    for (const KickCase& c : cases) {
        SCOPED_TRACE(std::string(c.touched) + " " + std::to_string(c.gravity) + " " +
                     std::to_string(c.velocityX));
        EXPECT_EQ(BasketballCollider::KickFor(c.touched, c.gravity, c.velocityX), c.kick);
    }
}

} // namespace
