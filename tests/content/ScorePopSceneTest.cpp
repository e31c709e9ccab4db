/*
 * Scores one basket for the AI in the real Main scene and checks the overlay twice: during the
 * pop, when the digit is enlarged and "+1" shows, and after it, when both are back to rest.
 */
#include "content/ScorePop.h"

#include "game/match/GameplayManager.h"
#include "tests/support/MatchTesting.h"
#include "tests/support/TestWorld.h"

#include "engine/core/GameObject.h"
#include "engine/render/TextMesh.h"

#include <gtest/gtest.h>

using namespace MatchTesting;

TEST(ScorePopScene, ABasketPopsTheScorersDigitAndAPlusOneThatGoesAgain) {
    TestWorld world(2);
    GameplayManager& match = *LoadMain(world);
    StartPlay(world);
    auto* pop = engine::GameObject::Find("ScoreOverlay")->GetComponent<ScorePop>();
    ASSERT_NE(pop, nullptr);
    // Read before the basket, as this resting size is the reference for both digits.
    float size = pop->aiScore->characterSize();

    match.Scored(false);
    world.Step(8);
    EXPECT_EQ(pop->aiPlusOne->text(), "+1");
    EXPECT_EQ(pop->playerPlusOne->text(), "");
    EXPECT_GT(pop->aiScore->characterSize(), size * 1.2f);
    EXPECT_FLOAT_EQ(pop->playerScore->characterSize(), size);

    world.StepSeconds(1.2f);
    EXPECT_EQ(pop->aiPlusOne->text(), "");
    EXPECT_FLOAT_EQ(pop->aiScore->characterSize(), size);
}
