#include "game/extras/ModifiersManager.h"
#include "game/match/AIController.h"
#include "game/match/GameplayManager.h"
#include "game/match/Player.h"
#include "tests/support/MatchTesting.h"
#include "tests/support/TestWorld.h"

#include "engine/core/Random.h"
#include "engine/physics/Rigidbody.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::Random;
using namespace MatchTesting;

namespace {

constexpr float HOOP_Y = 7.0f;

enum class Decision { HoldShort, HoldLong, Left, Right };

const char* Name(Decision d) {
    switch (d) {
    case Decision::HoldShort:
        return "hold 0.2-0.35";
    case Decision::HoldLong:
        return "hold 0.3-0.4";
    case Decision::Left:
        return "left";
    case Decision::Right:
        return "right";
    }
    return "";
}

// A bare match in play with the AI about to decide, its body root standing where the case puts it.
struct AIMatch {
    AIMatch(TestWorld& world, float x, float y, float gravity) : bare(BuildBareMatch(world, true)) {
        bare.match->gameplayStarted = true;
        bare.match->hoopFinalPosition = {0.0f, HOOP_Y, 0.0f};
        bare.modifiers->gravity = gravity;
        LeftBody(*bare.ai)->SetPosition({x, y, 0.0f});
        bare.brain->forceDelay = 0.0f;
    }

    bool Jumped() const { return bare.ai->firstTimeForceApplied; }
    bool JumpedLeft() const { return LeftBody(*bare.ai)->velocity().x < -0.5f; }
    bool JumpedRight() const { return RightBody(*bare.ai)->velocity().x > 0.5f; }

    BareMatch bare;
};

} // namespace

TEST(AIController, DecidesByWhereItsBodyIsAndWhichWayGravityPulls) {
    struct Case {
        float gravity;
        float x;
        float y;
        /// The draw for the side (ignored when holding) and the draw for the next delay.
        float sideDraw;
        float delayDraw;
        Decision expected;
    };
    const Case cases[] = {
        // Lined up above the hoop it waits to drop; a little below it waits longer.
        {1.0f, 0.0f, 8.0f, 0.0f, 0.0f, Decision::HoldShort},
        {1.0f, 0.5f, 5.0f, 0.0f, 1.0f, Decision::HoldLong},
        // At exactly 1.05 from the middle the body is not lined up: P(left) = 0.579 at x = 1.05.
        {1.0f, 1.05f, 8.0f, 0.57f, 0.5f, Decision::Left},
        {1.0f, -1.05f, 8.0f, 0.43f, 0.5f, Decision::Right},
        // High up it jumps towards the middle (P(left) 0.2 at x = -4, 0.8 at x = 4) ...
        {1.0f, -4.0f, 6.0f, 0.7f, 0.0f, Decision::Right},
        {1.0f, 4.0f, 6.0f, 0.7f, 0.0f, Decision::Left},
        // ... low down the other way round.
        {1.0f, -4.0f, 2.0f, 0.7f, 0.0f, Decision::Left},
        {1.0f, 4.0f, 2.0f, 0.7f, 0.0f, Decision::Right},
        // Reversed gravity mirrors the bands about the hoop's height.
        {-1.0f, 0.0f, 6.0f, 0.0f, 0.0f, Decision::HoldShort},
        {-1.0f, 0.0f, 9.0f, 0.0f, 1.0f, Decision::HoldLong},
        {-1.0f, -4.0f, 10.0f, 0.7f, 0.0f, Decision::Left},
        {-1.0f, -4.0f, 8.0f, 0.7f, 0.0f, Decision::Right},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("g " + std::to_string(c.gravity) + " at (" + std::to_string(c.x) + ", " +
                     std::to_string(c.y) + ") expecting " + Name(c.expected));
        TestWorld world;
        AIMatch game(world, c.x, c.y, c.gravity);
        bool hold = c.expected == Decision::HoldShort || c.expected == Decision::HoldLong;
        // A jump draws its side, then the offset of the push (three draws, 0.5 being the middle), then
        // the next delay; holding still draws the delay alone.
        Random::ScriptValues(hold ? std::vector<float>{c.delayDraw}
                                  : std::vector<float>{c.sideDraw, 0.5f, 0.5f, 0.5f, c.delayDraw});
        world.Step();
        Random::ClearScript();
        float delayAfter = game.bare.brain->forceDelay;
        world.Step();

        switch (c.expected) {
        case Decision::HoldShort:
            EXPECT_FALSE(game.Jumped());
            EXPECT_NEAR(delayAfter, 0.2f + 0.15f * c.delayDraw, 1e-4f);
            break;
        case Decision::HoldLong:
            EXPECT_FALSE(game.Jumped());
            EXPECT_NEAR(delayAfter, 0.3f + 0.1f * c.delayDraw, 1e-4f);
            break;
        case Decision::Left:
            EXPECT_TRUE(game.JumpedLeft());
            EXPECT_FALSE(game.JumpedRight());
            EXPECT_NEAR(delayAfter, 0.2f + 0.15f * c.delayDraw, 1e-4f);
            break;
        case Decision::Right:
            EXPECT_TRUE(game.JumpedRight());
            EXPECT_FALSE(game.JumpedLeft());
            EXPECT_NEAR(delayAfter, 0.2f + 0.15f * c.delayDraw, 1e-4f);
            break;
        }
    }
}

TEST(AIController, DifficultySetsTheOddsOfThePreferredSide) {
    struct Case {
        float difficulty;
        float x;
        float y;
        float leftProbability;
    };
    const Case cases[] = {
        {0.8f, -4.0f, 6.0f, 0.2f}, {0.8f, 0.0f, 6.0f, 0.5f},  {0.8f, 4.0f, 6.0f, 0.8f},
        {0.8f, 9.0f, 6.0f, 0.8f},  {0.8f, -4.0f, 2.0f, 0.8f}, {0.8f, 4.0f, 2.0f, 0.2f},
        {0.5f, -4.0f, 6.0f, 0.5f}, {0.5f, 4.0f, 2.0f, 0.5f},  {1.0f, 2.0f, 6.0f, 0.75f},
        {1.0f, 2.0f, 5.4f, 0.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.difficulty) + " at " + std::to_string(c.x) + ", " +
                     std::to_string(c.y));
        EXPECT_NEAR(AIController::LeftJumpProbability(c.x, c.y, HOOP_Y, 1.0f, c.difficulty),
                    c.leftProbability, 1e-5f);
    }
}

TEST(AIController, AStuckBodyJumpsEvenWhenLinedUpAboveTheHoop) {
    TestWorld world;
    AIMatch game(world, 0.0f, 8.0f, 1.0f);
    int frames = 0;
    while (!game.Jumped() && frames < 180) {
        world.Step();
        ++frames;
    }
    // Lined up above the hoop it holds still, until it has not moved for over a second.
    EXPECT_TRUE(game.Jumped());
    EXPECT_GT(frames, 60);
    EXPECT_LT(frames, 60 + 26);
}

TEST(AIController, ThePausedMatchDoesNotStopTheAI) {
    TestWorld world;
    AIMatch game(world, -3.0f, 2.0f, 1.0f);
    game.bare.match->PauseGame(true);
    world.Step(2);
    EXPECT_TRUE(game.Jumped());
}
