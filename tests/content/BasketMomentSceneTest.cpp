/*
 * Plays baskets in the loaded main scene and checks what the player sees of them: the score pop,
 * the burst, the shaken ring and the pulled net. Both basket tests follow one course: record or
 * know the resting state, call Scored, step a few frames to catch the effect at work, then step
 * past its end and expect rest again. The last test dresses the arena in each look and checks its
 * lines and its crowd.
 */
#include "content/ArenaCrowd.h"
#include "content/BasketMoment.h"
#include "content/ScorePop.h"

#include "game/match/GameplayManager.h"
#include "game/match/HoopController.h"
#include "game/screens/MenuController.h"
#include "game/screens/SetEnvironment.h"
#include "tests/support/MatchTesting.h"
#include "tests/support/TestWorld.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Cloth.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

using namespace MatchTesting;

TEST(ScorePopScene, ABasketPopsTheScorersDigitAndAPlusOneThatGoesAgain) {
    TestWorld world(2);
    GameplayManager& match = *LoadMain(world);
    StartPlay(world);
    MenuController::instance->ShowMenu(MenuType::GameplayHUD, "");
    world.Step();
    auto* pop = engine::GameObject::Find("GameplayHUD")->GetComponent<ScorePop>();
    ASSERT_NE(pop, nullptr);
    ASSERT_TRUE(pop->aiPlusOne && pop->playerPlusOne && pop->aiScore && pop->playerScore);

    // False scores for the AI, so only the AI's side may react.
    match.Scored(false);
    // Few enough steps to catch the digit while it is still enlarged.
    world.Step(8);
    EXPECT_EQ(pop->aiPlusOne->text, "+1");
    EXPECT_EQ(pop->playerPlusOne->text, "");
    EXPECT_GT(pop->aiScore->localScale().x, 1.2f);
    EXPECT_FLOAT_EQ(pop->playerScore->localScale().x, 1.0f);

    world.StepSeconds(1.2f);
    EXPECT_EQ(pop->aiPlusOne->text, "");
    EXPECT_FLOAT_EQ(pop->aiScore->localScale().x, 1.0f);
}

TEST(BasketMomentScene, ABasketBurstsFromTheRingShakesItAndSnapsTheNet) {
    TestWorld world(2);
    GameplayManager& match = *LoadMain(world);
    StartPlay(world);
    auto* moment = engine::GameObject::Find("BasketBurst")->GetComponent<BasketMoment>();
    ASSERT_NE(moment, nullptr);
    engine::Transform* ring = match.GetSpawnedHoop()->Find("Visual/Ring");
    ASSERT_NE(ring, nullptr);
    engine::Cloth* net = HoopController::instance->cloth.get();
    ASSERT_NE(net, nullptr);
    world.Step();
    // Rest values are taken after a step and before the basket, so the later checks compare with
    // this scene's own state and not with fixed numbers.
    engine::Quaternion rest = ring->localRotation();
    float pull = net->externalAcceleration().y;
    EXPECT_EQ(moment->burst->particleCount(), 0);

    match.Scored(true);
    world.Step(3);
    EXPECT_GT(moment->burst->particleCount(), 20);
    EXPECT_GT(engine::Quaternion::Angle(ring->localRotation(), rest), 1.0f);
    // Downward is negative, so the net is pulled down by over 20 more than at rest.
    EXPECT_LT(net->externalAcceleration().y, pull - 20.0f);

    world.StepSeconds(1.5f);
    EXPECT_EQ(moment->burst->particleCount(), 0);
    EXPECT_LT(engine::Quaternion::Angle(ring->localRotation(), rest), 0.01f);
    EXPECT_FLOAT_EQ(net->externalAcceleration().y, pull);
}

// The court's lines stand out from every floor, and the crowd is never still.
TEST(BasketMomentScene, EveryArenaDrawsLinesThatStandOutAndACrowdThatSways) {
    TestWorld world(2);
    LoadMain(world);
    auto* crowd = engine::GameObject::Find("Stands")->GetComponent<ArenaCrowd>();
    auto* environment = engine::GameObject::Find("Enviornment")->GetComponent<SetEnvironment>();
    ASSERT_NE(crowd, nullptr);
    ASSERT_EQ(crowd->looks.size(), 5u);
    // Weighs the channels by how bright they look to the eye, so two different hues of equal
    // brightness do not pass as standing out.
    auto light = [](const engine::Color& c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; };
    for (int type = 1; type <= 5; ++type) {
        SCOPED_TRACE("look " + std::to_string(type));
        environment->SetEnvType(type);
        world.Step();
        EXPECT_EQ(crowd->GetDressedType(), type);
        // Types count from 1, the list from 0.
        const ArenaCrowd::Look& look = crowd->looks[static_cast<std::size_t>(type - 1)];
        EXPECT_EQ(crowd->linesMaterial->color(), look.lines);
        EXPECT_GT(std::fabs(light(look.lines) - light(look.floor)), 0.15f);
    }
    ASSERT_FALSE(crowd->rows.empty());
    // Copied before the wait, since the transform itself moves on.
    engine::Vector3 before = crowd->rows[0].transform->localPosition();
    world.StepSeconds(0.5f);
    EXPECT_GT(engine::Vector3::Distance(crowd->rows[0].transform->localPosition(), before), 0.01f);
}
