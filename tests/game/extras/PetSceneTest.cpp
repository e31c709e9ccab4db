#include "game/extras/Diamond.h"
#include "game/extras/DiamondSpawner.h"
#include "game/extras/Pet.h"
#include "game/extras/PetAnimator.h"
#include "game/match/GameplayManager.h"
#include "game/match/Player.h"
#include "game/util/Trace.h"
#include "tests/support/ExtrasTesting.h"
#include "tests/support/MatchTesting.h"
#include "tests/support/TestWorld.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

#include <gtest/gtest.h>

using engine::GameObject;
using engine::Vector3;

namespace {

Pet* PetOn(const char* name) {
    GameObject* object = GameObject::Find(name);
    return object ? object->GetComponent<Pet>() : nullptr;
}

PetAnimator* AnimatorOf(Pet& pet) {
    return pet.GetSpawnedPet() ? pet.GetSpawnedPet()->GetComponentInChildren<PetAnimator>() : nullptr;
}

struct PetMatch : testing::Test {
    TestWorld world{9};
    GameplayManager* match = nullptr;
    Pet* mine = nullptr;
    Pet* theirs = nullptr;

    void SetUp() override {
        MatchTesting::LoadMain(world);
        match = ExtrasTesting::PrepareMatch(world, 0, 1, {1, true});
        // Nobody jumps unless the test says so, and nothing spawns on its own.
        GameObject::Find("AIController")->SetActive(false);
        GameObject::Find("Managers")->GetComponent<DiamondSpawner>()->diamondSpawnTimeFirst = 1000.0f;
        match->Init();
        match->maxScore = 1000;
        MatchTesting::StartPlay(world);
        mine = PetOn("PlayerPet");
        theirs = PetOn("AIPet");
    }

    // A diamond placed by the spawner at a chosen spot, far from both characters.
    GameObject* PlaceDiamond(const Vector3& where) {
        GameObject* diamond = GameObject::Find("Managers")->GetComponent<DiamondSpawner>()->SpawnDiamond();
        diamond->transform()->SetPosition(where);
        return diamond;
    }
};

TEST_F(PetMatch, BothPetsWaitAtTheirStartUntilTheirOwnerJumps) {
    ASSERT_NE(mine, nullptr);
    ASSERT_NE(theirs, nullptr);
    EXPECT_EQ(mine->GetPetName(), "Pembo");
    EXPECT_EQ(theirs->GetPetName(), "Quillo");
    world.StepSeconds(2.0f);
    EXPECT_EQ(mine->movingState, 0);
    EXPECT_EQ(mine->transform()->position(), Vector3(-1.1f, 0.0f, 0.0f));
    EXPECT_EQ(theirs->transform()->position(), Vector3(1.1f, 0.0f, 0.0f));
    EXPECT_EQ(AnimatorOf(*mine)->lastTrigger, "GameEnd");

    mine->InputGiven();
    EXPECT_EQ(mine->movingState, 1);
    EXPECT_EQ(AnimatorOf(*mine)->lastTrigger, "GameStart");
    EXPECT_EQ(theirs->movingState, 0);
}

TEST_F(PetMatch, AFollowingPetSettlesOnItsOwnersInnerSide) {
    mine->InputGiven();
    theirs->InputGiven();
    world.StepSeconds(4.0f);
    // The user stands left of the centre: its pet keeps to its right; the AI's pet to the AI's left.
    Vector3 myRoot = match->mainPlayer->GetFbxRoot()->position();
    Vector3 theirRoot = match->aiPlayer->GetFbxRoot()->position();
    EXPECT_LT(Vector3::Distance(mine->transform()->position(), myRoot + Vector3(1.1f, -0.5f, 0.0f)), 0.01f);
    EXPECT_LT(Vector3::Distance(theirs->transform()->position(), theirRoot + Vector3(-1.1f, -0.5f, 0.0f)),
              0.01f);
    // A pet left of where it is heading turns to face right.
    mine->transform()->SetPosition(myRoot + Vector3(-1.0f, -0.5f, 0.0f));
    world.StepSeconds(0.5f);
    EXPECT_LT(engine::Quaternion::Angle(mine->transform()->localRotation(), mine->rightRotation), 2.0f);
}

TEST_F(PetMatch, ThePetsRunForADiamondAfterTheirDelayAndWhatTheyTakeCountsForTheirOwner) {
    mine->InputGiven();
    theirs->InputGiven();
    world.StepSeconds(2.0f);
    engine::Ref<GameObject> diamond = PlaceDiamond({0.0f, 4.0f, 0.0f});
    double placed = Trace::Now();
    ASSERT_TRUE(world.StepUntil([&] { return mine->movingState == 2; }, 200));
    EXPECT_NEAR(Trace::Now() - placed, 1.0, 0.05);
    EXPECT_EQ(theirs->movingState, 1);
    // The user's pet gets there first (it sets off 2 s earlier, at 3 units a second).
    ASSERT_TRUE(world.StepUntil([&] { return !diamond; }, 300));
    EXPECT_EQ(match->GetDiamondsCollected(), 1);
    EXPECT_EQ(mine->movingState, 3);
    // The AI's pet, still following, sees its target gone and never runs.
    world.StepSeconds(3.0f);
    EXPECT_EQ(theirs->movingState, 1);
    EXPECT_EQ(mine->movingState, 1);
}

TEST_F(PetMatch, APetAfterALiveDiamondIgnoresNewOnesAndReturnsPartWayWhenItsTargetIsTaken) {
    mine->InputGiven();
    world.StepSeconds(2.0f);
    engine::Ref<GameObject> first = PlaceDiamond({-3.0f, 8.0f, 0.0f});
    world.StepSeconds(1.2f);
    ASSERT_EQ(mine->movingState, 2);
    engine::Ref<GameObject> second = PlaceDiamond({3.0f, 8.0f, 0.0f});
    EXPECT_EQ(mine->diamondTransform.get(), first->transform());

    // Someone else takes the first one while the pet is on its way.
    first->GetComponentInChildren<Diamond>()->OnTriggerEnter(
        *match->aiPlayer->GetFbxRoot()->gameObject()->GetComponentInChildren<engine::Collider>());
    world.Step();
    ASSERT_EQ(mine->movingState, 3);
    Vector3 from = mine->transform()->position();
    Vector3 end = mine->roamingFinalPosition;
    Vector3 wanted = mine->GetWantedPlayerPosition();
    EXPECT_LT(Vector3::Distance(end, from + (wanted - from) * 0.7f), 0.05f);
    ASSERT_TRUE(world.StepUntil([&] { return mine->movingState == 1; }, 400));
    EXPECT_FALSE(mine->diamondTransform);
    // A diamond placed now is taken as the new target.
    PlaceDiamond({3.0f, 8.0f, 0.0f});
    EXPECT_TRUE(mine->diamondTransform);
}

TEST(Pet, APetWithoutAModelHidesItself) {
    TestWorld world(2);
    MatchTesting::LoadMain(world);
    GameObject* object = engine::GameObject::Create("Stray");
    Pet* stray = object->AddComponent<Pet>();
    world.Step();
    EXPECT_EQ(stray->GetPetIndex(), 0);
    EXPECT_FALSE(object->activeSelf());
}

} // namespace
