#include "game/extras/ModifiersManager.h"
#include "game/match/GameplayManager.h"
#include "game/match/Player.h"
#include "game/progression/GameData.h"
#include "game/progression/GameStateManager.h"
#include "tests/support/MatchTesting.h"
#include "tests/support/TestWorld.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Rigidbody.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

using engine::Rigidbody;
using engine::Vector3;
using namespace MatchTesting;

namespace {

constexpr float RING_HEIGHT = 7.0f;

// Every character of the catalogue by its item index.
std::vector<int> AllCharacters() {
    std::vector<int> indices;
    for (int i = 0; i < 16; ++i) {
        indices.push_back(i);
    }
    indices.push_back(1000);
    indices.push_back(1001);
    return indices;
}

struct JointRest {
    engine::CharacterJoint* joint;
    Vector3 connectedAnchor;
};

std::vector<JointRest> Joints(Player& player) {
    std::vector<JointRest> joints;
    for (auto* joint : player.GetFbxRoot()->gameObject()->GetComponentsInChildren<engine::CharacterJoint>()) {
        Vector3 world = joint->transform()->TransformPoint(joint->anchor);
        joints.push_back({joint, joint->connectedBody->transform()->InverseTransformPoint(world)});
    }
    return joints;
}

} // namespace

// Each character flops and climbs like the others: the ragdoll holds together under ten seconds of jumps,
// a single tap is a hop that lands head up, four quick taps reach the ring, and left alone it comes to rest.
TEST(CharacterCastScene, EveryCharacterHoldsTogetherHopsClimbsAndComesToRest) {
    for (int index : AllCharacters()) {
        SCOPED_TRACE("character " + std::to_string(index));
        {
            // Four quick taps from standing, five a second, take the chest to the ring.
            TestWorld climbWorld(5);
            GameplayManager& climbMatch = *LoadMain(climbWorld);
            GameStateManager::instance->SetCurrentPlayerSkin(index);
            climbMatch.Init();
            StartPlay(climbWorld);
            Player& climber = *climbMatch.mainPlayer;
            engine::Transform* chest = climber.GetFbxRoot()->Find("Chest");
            ASSERT_NE(chest, nullptr);
            float highest = 0.0f;
            for (int tap = 0; tap < 4; ++tap) {
                climbMatch.ApplyForce(tap % 2 == 1);
                for (int i = 0; i < 12; ++i) {
                    climbWorld.Step();
                    highest = std::max(highest, chest->position().y);
                }
            }
            for (int i = 0; i < 30; ++i) {
                climbWorld.Step();
                highest = std::max(highest, chest->position().y);
            }
            EXPECT_GT(highest, RING_HEIGHT - 0.3f) << "the climb";
        }
        TestWorld world(5);
        GameplayManager& match = *LoadMain(world);
        GameStateManager::instance->SetCurrentPlayerSkin(index);
        match.Init();
        StartPlay(world);
        Player& player = *match.mainPlayer;
        // The other character stands aside and no modifier, diamond or pet comes, so nothing but the taps
        // moves this one.
        engine::GameObject::Find("AIController")->SetActive(false);
        ModifiersManager::instance->SetEnabled(false);
        for (const char* extra : {"DiamondGroup", "PlayerPet", "AIPet"}) {
            if (engine::GameObject* object = engine::GameObject::Find(extra)) {
                object->SetActive(false);
            }
        }
        ASSERT_EQ(player.GetPlayerSkinTransform()->gameObject()->name(),
                  GameData::instance->GetCharacter(index)->name);

        // A single tap from standing, at the head: a hop well off the floor that does not land on the head.
        Rigidbody* pelvis = LeftBody(player);
        Rigidbody* head = RightBody(player);
        float standing = pelvis->position().y;
        match.ApplyForce(true);
        float peak = standing;
        float lowestHeadOverPelvis = 10.0f;
        for (int i = 0; i < 150; ++i) {
            world.Step();
            peak = std::max(peak, pelvis->position().y);
            lowestHeadOverPelvis = std::min(lowestHeadOverPelvis, head->position().y - pelvis->position().y);
        }
        EXPECT_GT(peak - standing, 1.2f) << "the hop";
        EXPECT_GT(lowestHeadOverPelvis, 0.0f) << "landed on its head";

        // Ten seconds of taps at random: the joints hold their anchors together and nothing flies off.
        std::vector<JointRest> joints = Joints(player);
        ASSERT_EQ(joints.size(), 10u);
        world.StepSeconds(3.0f);
        joints = Joints(player);
        float worstGap = 0.0f;
        for (int step = 0; step < 600; ++step) {
            if (step % 18 == 0) {
                match.ApplyForce(engine::Random::value() > 0.5f);
            }
            world.Step();
            for (const JointRest& rest : joints) {
                Vector3 own = rest.joint->transform()->TransformPoint(rest.joint->anchor);
                Vector3 connected =
                    rest.joint->connectedBody->transform()->TransformPoint(rest.connectedAnchor);
                worstGap = std::max(worstGap, Vector3::Distance(own, connected));
            }
        }
        // A body wedged on the ring (which does not give) stretches its joints for a moment, about a third
        // of a unit at worst; it never comes apart.
        EXPECT_LT(worstGap, 0.5f);

        // Left alone on the floor, it lies still.
        world.StepSeconds(8.0f);
        // Still as a player sees it: over the next second no body moves by more than a hair (a limb
        // resting on something may tremble in place, far too little to see).
        std::vector<Rigidbody*> bodies =
            player.GetFbxRoot()->gameObject()->GetComponentsInChildren<Rigidbody>();
        std::vector<Vector3> before;
        for (Rigidbody* body : bodies) {
            before.push_back(body->position());
        }
        float furthest = 0.0f;
        for (int step = 0; step < 60; ++step) {
            world.Step();
            for (std::size_t i = 0; i < bodies.size(); ++i) {
                furthest = std::max(furthest, Vector3::Distance(bodies[i]->position(), before[i]));
            }
        }
        EXPECT_LT(furthest, 0.03f);
        // At rest every joint is whole again.
        float restingGap = 0.0f;
        for (const JointRest& rest : joints) {
            Vector3 own = rest.joint->transform()->TransformPoint(rest.joint->anchor);
            Vector3 connected = rest.joint->connectedBody->transform()->TransformPoint(rest.connectedAnchor);
            restingGap = std::max(restingGap, Vector3::Distance(own, connected));
        }
        EXPECT_LT(restingGap, 0.05f);
    }
}

// The characters do not share one body: their builds give at least three different heights and widths.
TEST(CharacterCastScene, TheCastHasSeveralBuilds) {
    TestWorld world(1);
    LoadMain(world);
    std::set<int> heights;
    std::set<int> widths;
    for (int index : AllCharacters()) {
        engine::GameObject* skin =
            engine::Instantiate(GameData::instance->GetCharacter(index)->prefab, nullptr);
        ASSERT_NE(skin, nullptr);
        engine::Transform* head = skin->transform()->Find("Pelvis/Chest/Head");
        engine::Transform* arm = skin->transform()->Find("Pelvis/Chest/UpperArmR");
        ASSERT_NE(head, nullptr);
        ASSERT_NE(arm, nullptr);
        heights.insert(static_cast<int>(std::lround(head->position().y * 10.0f)));
        widths.insert(static_cast<int>(std::lround(arm->localPosition().x * 20.0f)));
        engine::Destroy(skin);
    }
    EXPECT_GE(heights.size(), 3u);
    EXPECT_GE(widths.size(), 3u);
}
