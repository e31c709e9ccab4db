/*
 * Plays the same seeded match twice without a user and demands identical scores, clock and body
 * motion down to the last bit. A run loads the main scene, adds the autoplay component, starts
 * play, steps fifteen seconds and flattens the result into a plain record that outlives its world.
 */
#include "game/match/AutoplayController.h"
#include "game/match/GameplayManager.h"
#include "game/match/Player.h"
#include "tests/support/MatchTesting.h"
#include "tests/support/TestWorld.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using namespace MatchTesting;

namespace {

struct MatchState {
    int playerScore = 0;
    int aiScore = 0;
    float timeLeft = 0.0f;
    // Position, velocity and angular velocity of each body as consecutive floats, nine to a body,
    // the main player's bodies first.
    std::vector<float> bodies;
};

// Fifteen seconds of an unattended match: both characters jumping by the AI's rule.
MatchState Play(std::uint64_t seed) {
    // The world is local to the run, so the second match starts from a new one with only the seed
    // in common.
    TestWorld world(seed);
    GameplayManager& match = *LoadMain(world);
    engine::GameObject::Create("Autoplay")->AddComponent<AutoplayController>();
    StartPlay(world);
    world.StepSeconds(15.0f);
    MatchState state{match.GetPlayerScore(), match.GetAIScore(), match.GetTimer(), {}};
    for (Player* character : {match.mainPlayer.get(), match.aiPlayer.get()}) {
        for (auto* body :
             character->GetFbxRoot()->gameObject()->GetComponentsInChildren<engine::Rigidbody>()) {
            for (const engine::Vector3& v : {body->position(), body->velocity(), body->angularVelocity()}) {
                state.bodies.insert(state.bodies.end(), {v.x, v.y, v.z});
            }
        }
    }
    return state;
}

} // namespace

TEST(MatchDeterminismScene, TheSameSeedPlaysTheSameMatch) {
    MatchState first = Play(11);
    MatchState second = Play(11);
    EXPECT_EQ(first.playerScore, second.playerScore);
    EXPECT_EQ(first.aiScore, second.aiScore);
    // Exact equality is intended even for floats: a tolerance would hide the first small drift
    // between two runs.
    EXPECT_EQ(first.timeLeft, second.timeLeft);
    ASSERT_EQ(first.bodies.size(), second.bodies.size());
    // Guards against an empty or short list passing the loop below: 2 characters x 11 bodies x 9
    // floats is 198 values.
    ASSERT_GE(first.bodies.size(), 2u * 11u * 9u);
    for (std::size_t i = 0; i < first.bodies.size(); ++i) {
        ASSERT_EQ(first.bodies[i], second.bodies[i]) << "body value " << i;
    }
    // Another seed plays another match, so the comparison above can tell.
    MatchState other = Play(12);
    EXPECT_NE(first.bodies, other.bodies);
}
