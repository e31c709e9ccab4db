/*
 * Checks when and where diamonds appear, how long they last and who may take them. Most of it runs
 * in the main scene through QuietMatch, which keeps the characters still and out of reach so that
 * a diamond meets just what the test sends. The free-band cases need no scene, as FreeBands works
 * from the two heights it is given.
 */
#include "game/extras/Diamond.h"
#include "game/extras/DiamondSpawner.h"
#include "game/extras/FXManager.h"
#include "game/extras/Pet.h"
#include "game/match/GameplayManager.h"
#include "game/match/Player.h"
#include "game/util/Trace.h"
#include "tests/support/ExtrasTesting.h"
#include "tests/support/MatchTesting.h"
#include "tests/support/TestWorld.h"

#include "engine/core/GameObject.h"
#include "engine/physics/SphereCollider.h"

#include <gtest/gtest.h>

#include <vector>

using engine::GameObject;
using engine::Vector3;

namespace {

DiamondSpawner* Spawner() {
    // The lookup is not checked for null, so the main scene must be loaded before this is called.
    return GameObject::Find("Managers")->GetComponent<DiamondSpawner>();
}

engine::Transform* DiamondGroup() {
    return GameObject::Find("DiamondGroup")->transform();
}

// The characters stand still: nobody jumps, nobody takes a diamond by accident.
GameplayManager* QuietMatch(TestWorld& world, ExtrasTesting::Pets pets = {}) {
    MatchTesting::LoadMain(world);
    GameplayManager* match = ExtrasTesting::PrepareMatch(world, 0, 1, pets);
    // Switched off before play starts, so the AI gets no chance to jump.
    GameObject::Find("AIController")->SetActive(false);
    match->maxScore = 1000;
    MatchTesting::StartPlay(world);
    // Standing far off to the sides, at their usual height, they touch no diamond.
    match->mainPlayer->transform()->SetPosition({-50.0f, 0.0f, 0.0f});
    match->aiPlayer->transform()->SetPosition({50.0f, 0.0f, 0.0f});
    return match;
}

TEST(DiamondSpawner, TheFirstDiamondComesFiveSecondsAfterPlayStartsThenOneEveryFive) {
    TestWorld world(4);
    QuietMatch(world);
    std::vector<double> spawned;
    engine::Transform* newest = nullptr;
    // Runs 17 seconds at 60 steps a second: past the third diamond at 15 and short of a fourth at
    // 20.
    for (int frame = 0; frame < 17 * 60; ++frame) {
        world.Step();
        engine::Transform* group = DiamondGroup();
        engine::Transform* last =
            group->childCount() > 0 ? group->GetChild(group->childCount() - 1) : nullptr;
        // Counting children would not do, since the first diamond expires at about 15 seconds,
        // just as the third arrives. The last child is the newest one, and a diamond outlives the
        // wait for the next, so a different last child means a new spawn.
        if (last && last != newest) {
            spawned.push_back(Trace::Now());
            newest = last;
        }
    }
    ASSERT_EQ(spawned.size(), 3u);
    for (std::size_t i = 0; i < spawned.size(); ++i) {
        EXPECT_NEAR(spawned[i], 5.0 * (i + 1), 0.05);
    }
}

// Two character heights and the bands expected for them, the higher band first.
struct BandCase {
    const char* name;
    float playerY;
    float aiY;
    std::vector<engine::Vector2> bands;
};

class FreeBands : public testing::TestWithParam<BandCase> {};

TEST_P(FreeBands, LieAboveBetweenAndBelowTheCharacters) {
    TestWorld world(1);
    auto* spawner = GameObject::Create("Managers")->AddComponent<DiamondSpawner>();
    EXPECT_EQ(spawner->FreeBands(GetParam().playerY, GetParam().aiY), GetParam().bands);
}

// The bands lie between 2 and 9 and keep 1 unit away from each character. Heights 6.5 and 6 leave
// 7.5 to 9 above and 2 to 5 below. Heights 4 and 7 leave 8 to 9, 5 to 6 and 2 to 3, each 1 unit
// high, and none of these is offered, while one of 1.5 is.
INSTANTIATE_TEST_SUITE_P(Characters, FreeBands,
                         testing::Values(BandCase{"BothNearTheFloor", 1.5f, 2.0f, {{3.0f, 9.0f}}},
                                         BandCase{"CloseAndNearBothLimits", 4.0f, 7.0f, {}},
                                         BandCase{"FarApart", 9.0f, 1.0f, {{2.0f, 8.0f}}},
                                         BandCase{"HighUp", 6.5f, 6.0f, {{7.5f, 9.0f}, {2.0f, 5.0f}}}),
                         [](const testing::TestParamInfo<BandCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(DiamondSpawner, ADiamondLandsInAFreeBandAndLivesTenSeconds) {
    TestWorld world(8);
    QuietMatch(world);
    GameObject* diamond = Spawner()->SpawnDiamond();
    ASSERT_NE(diamond, nullptr);
    // Both characters stand at the floor: only the band above them is free.
    float y = diamond->transform()->position().y;
    float hi = std::max(GameplayManager::instance->GetPlayerPosition().y,
                        GameplayManager::instance->GetAIPosition().y);
    EXPECT_GE(y, hi + 1.0f);
    EXPECT_LE(y, 9.0f);
    EXPECT_LE(std::fabs(diamond->transform()->position().x), Spawner()->maxX);
    // The Ref turns false once the object is destroyed, so it can still be asked after the
    // diamond's end, when the plain pointer may not be used.
    engine::Ref<GameObject> alive = diamond;
    world.StepSeconds(9.9f);
    EXPECT_TRUE(alive);
    world.StepSeconds(0.2f);
    EXPECT_FALSE(alive);
}

// One toucher: the scene object it belongs to, the layer of the touching part, and what should
// come of it. The user's count and the taking are separate, because the AI's side takes a diamond
// without adding to the user's count.
struct TouchCase {
    const char* name;
    const char* owner;
    int layer;
    int diamondsForUser;
    bool taken;
};

class DiamondTouch : public testing::TestWithParam<TouchCase> {};

TEST_P(DiamondTouch, CountsForTheSideOfWhoeverTouchesIt) {
    const TouchCase& c = GetParam();
    TestWorld world(6);
    GameplayManager* match = QuietMatch(world, {1, true});
    GameObject* diamond = Spawner()->SpawnDiamond();
    engine::Ref<GameObject> alive = diamond;
    Diamond* pickup = diamond->GetComponentInChildren<Diamond>();
    // A part of the toucher, far from everything, so only the calls below touch the diamond.
    GameObject* part = GameObject::Create("Part", GameObject::Find(c.owner)->transform());
    part->transform()->SetPosition({100.0f, 100.0f, 0.0f});
    part->SetLayer(c.layer);
    auto* collider = part->AddComponent<engine::SphereCollider>();
    // Counted beforehand, so bursts already in the group do not matter.
    int bursts = GameObject::Find("ParticlesGroup")->transform()->childCount();

    // Two parts of one character entering on the same frame count once.
    pickup->OnTriggerEnter(*collider);
    // Called again before any step, while the diamond is still there, so the pickup itself has to
    // remember that it was taken.
    pickup->OnTriggerEnter(*collider);
    // The step lets the removal take effect before the Ref is asked.
    world.Step();
    EXPECT_EQ(match->GetDiamondsCollected(), c.diamondsForUser);
    EXPECT_EQ(static_cast<bool>(alive), !c.taken);
    EXPECT_EQ(GameObject::Find("ParticlesGroup")->transform()->childCount() - bursts, c.taken ? 1 : 0);
    EXPECT_EQ(world.log().Contains("Diamond Collected"), c.diamondsForUser == 1);
}

// Body, limb and pet touch on different layers, and all of them count for their owner's side. The
// ball's touch leaves the diamond in place, with no burst and no log line.
INSTANTIATE_TEST_SUITE_P(
    Takers, DiamondTouch,
    testing::Values(TouchCase{"UsersBody", "Player", 8, 1, true},
                    TouchCase{"UsersLimb", "Player", 12, 1, true}, TouchCase{"AIsBody", "AI", 8, 0, true},
                    TouchCase{"UsersPet", "PlayerPet", 18, 1, true},
                    TouchCase{"AIsPet", "AIPet", 18, 0, true}, TouchCase{"ABall", "Ball1", 0, 0, false}),
    [](const testing::TestParamInfo<TouchCase>& info) { return std::string(info.param.name); });

} // namespace
