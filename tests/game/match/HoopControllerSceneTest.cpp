/*
 * Checks how the hoop counts baskets and how it moves, turns and carries its net. A character's
 * way through the hoop is followed as entries into and exits from three numbered zones, with
 * separate progress for the user and the AI; a completed pass raises the score held by the match.
 * The scoring rules are tested by calling the zone handlers directly, which needs no physics, and
 * two tests at the end send real ragdolls at the ring. The other tests hit the hoop or set
 * modifiers, step the world and compare the hoop with its rest state.
 */
#include "game/extras/ModifiersManager.h"
#include "game/match/AIController.h"
#include "game/match/GameplayManager.h"
#include "game/match/HoopController.h"
#include "game/match/Player.h"
#include "game/progression/GameStateManager.h"
#include "tests/support/MatchTesting.h"
#include "tests/support/TestWorld.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Cloth.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using engine::Vector3;
using namespace MatchTesting;

namespace {

// An event of one side at one zone: +n enters zone n, -n leaves it.
struct ZoneEvent {
    bool isPlayer;
    int zone;
};

// Calls the handlers in the given order with no frame in between. The sign tells an entry from an
// exit, so zones must count from 1; a 0 would be taken for an exit.
void Apply(HoopController& hoop, const std::vector<ZoneEvent>& events) {
    for (const ZoneEvent& e : events) {
        if (e.zone > 0) {
            hoop.OnCharacterEntered(e.zone, e.isPlayer);
        } else {
            hoop.OnCharacterExit(-e.zone, e.isPlayer);
        }
    }
}

std::vector<ZoneEvent> Side(bool isPlayer, std::initializer_list<int> zones) {
    std::vector<ZoneEvent> events;
    for (int zone : zones) {
        events.push_back({isPlayer, zone});
    }
    return events;
}

// Every body of a character moved together so the body root stands at `root`, all moving at `velocity`.
void PlaceRagdoll(Player& player, const Vector3& root, const Vector3& velocity) {
    // One shared offset keeps the pose. With the root at height 2 and a target of 5, each body
    // rises by 3 and the joints are not stretched.
    Vector3 offset = root - player.GetFbxRoot()->position();
    for (auto* body : player.GetFbxRoot()->gameObject()->GetComponentsInChildren<engine::Rigidbody>()) {
        body->SetPosition(body->position() + offset);
        body->SetVelocity(velocity);
        // Any spin left from earlier movement would otherwise turn the body off its planned path.
        body->SetAngularVelocity({});
    }
}

Player& CharacterOf(GameplayManager& match, bool isPlayer) {
    return isPlayer ? *match.mainPlayer : *match.aiPlayer;
}

} // namespace

TEST(HoopControllerScene, ABasketNeedsTheThreeZonesInOrderFromTheTop) {
    struct Case {
        const char* path;
        std::vector<int> zones;
        int baskets;
    };
    // Progress grows when the next zone down is entered, and the basket falls on leaving zone 3
    // with all three done. Scoring uses the progress up, so a second exit, or a return by way of
    // zone 2, adds nothing. Entering zone 1 again starts the pass over, which is why 1, 2, 3, 1,
    // -3 gives none.
    const Case cases[] = {
        {"down through all three", {1, 2, 3, -3}, 1},
        {"the middle zone skipped", {1, 3, -3}, 0},
        {"down to the bottom, back up to the middle, down and out", {1, 2, 3, -3, 2, 3, -3}, 1},
        {"back up to the top from the bottom", {1, 2, 3, 1, -3}, 0},
        {"in from the middle", {2, 3, -3}, 0},
        {"out of the top zones only", {1, 2, -2, -1}, 0},
        {"out of the bottom twice", {1, 2, 3, -3, -3}, 1},
        {"two passes", {1, 2, 3, -3, 1, 2, 3, -3}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        TestWorld world;
        LoadMain(world);
        GameplayManager& match = *StartPlay(world);
        std::vector<ZoneEvent> events;
        for (int zone : c.zones) {
            events.push_back({true, zone});
        }
        Apply(*HoopController::instance, events);
        EXPECT_EQ(match.GetPlayerScore(), c.baskets);
        EXPECT_EQ(match.GetAIScore(), 0);
    }
}

TEST(HoopControllerScene, BothSidesFollowTheZonesOnTheirOwn) {
    TestWorld world;
    LoadMain(world);
    GameplayManager& match = *StartPlay(world);
    HoopController& hoop = *HoopController::instance;
    // Both bodies in the hoop at once, their events interleaved.
    Apply(hoop,
          {{true, 1}, {false, 1}, {true, 2}, {false, 2}, {false, 3}, {true, 3}, {false, -3}, {true, -3}});
    EXPECT_EQ(match.GetPlayerScore(), 1);
    EXPECT_EQ(match.GetAIScore(), 1);
    // The AI going back to the top zone does not touch the user's progress.
    Apply(hoop, {{true, 1}, {true, 2}, {false, 1}, {false, 3}, {true, 3}, {true, -3}});
    // The user's zones 1 and 2 still count after the AI's events, so 3 and its exit complete a
    // second basket. The AI went from 1 to 3 without the middle zone and stays at one.
    EXPECT_EQ(match.GetPlayerScore(), 2);
    EXPECT_EQ(match.GetAIScore(), 1);
}

TEST(HoopControllerScene, PassesOutsidePlayScoreNothing) {
    TestWorld world;
    GameplayManager& match = *LoadMain(world);
    HoopController& hoop = *HoopController::instance;
    match.StartGameplay();
    // Lands in the slide-in, before play begins, so a complete pass must be ignored.
    world.StepSeconds(1.5f);
    ASSERT_FALSE(match.GetGameplayStarted());
    Apply(hoop, Side(true, {1, 2, 3, -3}));
    EXPECT_EQ(match.GetPlayerScore(), 0);

    // The second half repeats the pass for the other side once the match is over, when the timer
    // has just ended it.
    world.StepUntil([&] { return match.GetGameplayStarted(); });
    match.timeLeft = 0.01f;
    world.Step();
    ASSERT_TRUE(match.GetGameFinished());
    Apply(hoop, Side(false, {1, 2, 3, -3}));
    EXPECT_EQ(match.GetAIScore(), 0);
}

TEST(HoopControllerScene, TheHoopDipsOnceWhenHitAndSettles) {
    TestWorld world;
    LoadMain(world);
    HoopController& hoop = *HoopController::instance;
    engine::Transform& visual = *hoop.visualGroup;
    hoop.PlayerCollided();
    // Three quarters of a turn is where the sine is -1, so an amplitude of 0.5 puts the first
    // frame at -0.5.
    world.Step();
    // The dip starts three quarters round, so the hoop first goes down by the full amplitude.
    EXPECT_NEAR(visual.localPosition().y, -0.5f, 1e-4f);
    world.Step(3);
    // Remembered to show that a hit during the shake is ignored: the phase goes on growing from
    // here instead of starting again, and the amplitude keeps falling below 0.5.
    float phase = hoop.shakeSinValue;
    hoop.PlayerCollided();
    world.Step();
    EXPECT_GT(hoop.shakeSinValue, phase);
    EXPECT_LT(hoop.currentShakeAmplitude, 0.5f);
    world.StepSeconds(2.0f);
    EXPECT_NEAR(visual.localPosition().y, 0.0f, 0.01f);
}

TEST(HoopControllerScene, TheMovingHoopCirclesBelowItsRestPlaceTwiceAsFastInTheWind) {
    struct Case {
        float wind;
        float phasePerSecond;
    };
    // Wind from either side doubles the speed, so its direction must not matter, only that there
    // is some.
    for (const Case& c : {Case{0.0f, 1.0f}, Case{1.0f, 2.0f}, Case{-1.0f, 2.0f}}) {
        SCOPED_TRACE("wind " + std::to_string(c.wind));
        TestWorld world;
        LoadMain(world);
        HoopController& hoop = *HoopController::instance;
        engine::Transform& mount = *hoop.transform()->parent();
        Vector3 rest = hoop.initialPosition;
        ModifiersManager::instance->windDirection = {c.wind, 0.0f, 0.0f};
        ModifiersManager::instance->movingHoopActivated = true;
        // The way round is drawn once: a draw of 0 keeps it forwards.
        engine::Random::ScriptValues({0.0f});
        world.StepSeconds(1.0f);
        // Ends the scripted draws so that they do not reach later random calls.
        engine::Random::ClearScript();
        float a = hoop.sinLerpValue;
        EXPECT_NEAR(a, c.phasePerSecond * 1.0f, 0.02f);
        Vector3 offset = mount.position() - rest;
        // The path is a circle of radius 1 whose top is the rest place, so the height never rises
        // above it. A phase of 1 gives an offset of about (0.84, -0.46), and a phase of 0 gives
        // none, so the hoop starts without a jump.
        EXPECT_NEAR(offset.x, std::sin(a), 1e-3f);
        EXPECT_NEAR(offset.y, std::cos(a) - 1.0f, 1e-3f);

        ModifiersManager::instance->movingHoopActivated = false;
        // Switching the modifier off sends the hoop back to its rest place, and by then its own
        // flag, kept apart from the manager's, must have dropped as well.
        world.StepSeconds(3.0f);
        EXPECT_NEAR((mount.position() - rest).magnitude(), 0.0f, 0.02f);
        EXPECT_FALSE(hoop.movingHoopActivated);
    }
}

TEST(HoopControllerScene, ReversedGravityTurnsTheZonesAndTheModelUpsideDown) {
    TestWorld world;
    GameplayManager& match = *LoadMain(world);
    HoopController& hoop = *HoopController::instance;
    ModifiersManager::instance->SetGravity(-1.0f);
    EXPECT_NEAR(hoop.transform()->localEulerAngles().z, 180.0f, 1e-3f);
    EXPECT_NEAR(match.GetSpawnedHoop()->localEulerAngles().z, 180.0f, 1e-3f);
    // The argument is a factor on the usual pull, so -1 turns -9.8 into +9.8.
    EXPECT_NEAR(engine::Physics::gravity().y, 9.8f, 1e-4f);
    // Upside down, the top zone is the lowest one: a pass upwards enters the zones in their own order.
    Vector3 top = hoop.transform()->Find("ZoneTop")->position();
    Vector3 bottom = hoop.transform()->Find("ZoneBottom")->position();
    EXPECT_LT(top.y, bottom.y);

    // Turning back has to undo the zones, the model and the pull together. If the zones alone
    // stayed turned, a fall from above would meet them in the wrong order and never score.
    ModifiersManager::instance->SetGravity(1.0f);
    EXPECT_NEAR(hoop.transform()->localEulerAngles().z, 0.0f, 1e-3f);
    EXPECT_NEAR(match.GetSpawnedHoop()->localEulerAngles().z, 0.0f, 1e-3f);
    EXPECT_NEAR(engine::Physics::gravity().y, -9.8f, 1e-4f);
}

TEST(HoopControllerScene, TheNetTakesBothSkinsAndTheWindAndAHoopWithoutOneIsLeftAlone) {
    struct Case {
        const char* hoop;
        int index;
        bool hasNet;
    };
    // Hoop 0 is the driveway hoop with its net; 7 the street hoop with a bare ring.
    for (const Case& c : {Case{"with a net", 0, true}, Case{"without a net", 7, false}}) {
        SCOPED_TRACE(c.hoop);
        TestWorld world;
        GameplayManager& match = *LoadMain(world);
        GameStateManager::instance->SetCurrentHoop(c.index);
        // The hoop model was spawned while loading, so the match is initialised again to build the
        // chosen one.
        match.Init();
        world.Step();
        HoopController& hoop = *HoopController::instance;
        ASSERT_EQ(static_cast<bool>(hoop.cloth), c.hasNet);
        StartPlay(world);
        ModifiersManager::instance->windDirection = {-1.0f, 0.0f, 0.0f};
        world.Step();
        // Getting this far is part of the check: starting play and stepping with wind have both
        // run with an empty cloth reference.
        if (!c.hasNet) {
            EXPECT_EQ(match.GetSpawnedHoop()->Find("Visual/Net"), nullptr);
            continue;
        }
        engine::Cloth& net = *hoop.cloth;
        std::size_t capsules = match.mainPlayer->GetPlayerSkinTransform()
                                   ->gameObject()
                                   ->GetComponentsInChildren<engine::CapsuleCollider>()
                                   .size() +
                               match.aiPlayer->GetPlayerSkinTransform()
                                   ->gameObject()
                                   ->GetComponentsInChildren<engine::CapsuleCollider>()
                                   .size();
        EXPECT_EQ(net.capsuleColliders().size(), capsules);
        // Keeps the equality above from passing with no capsules on either side.
        EXPECT_GE(capsules, 20u);
        // The countdown handed the capsules over three seconds ago: the tethers went after a second and a
        // half.
        EXPECT_FALSE(net.useTethers());
        // The wind is scaled by 17 for the net, so a direction of -1 gives -17.
        EXPECT_NEAR(net.externalAcceleration().x, -17.0f, 1e-4f);
    }
}

// A whole ragdoll let fall through the ring from above scores once, for its own side.
TEST(HoopControllerScene, ACharacterDroppedThroughTheHoopScoresOneBasketForItsSide) {
    for (bool isPlayer : {true, false}) {
        SCOPED_TRACE(isPlayer ? "the user's character" : "the AI's character");
        TestWorld world;
        LoadMain(world);
        GameplayManager& match = *StartPlay(world);
        engine::GameObject::Find("AIController")->GetComponent<AIController>()->tovikLevelAI = true;
        Player& dropped = CharacterOf(match, isPlayer);
        WakeRagdoll(world, dropped);
        // Starts above the ring and already moving down, so the body meets the zones from the top
        // as in a real basket.
        PlaceRagdoll(dropped, {0.0f, match.GetFinalHoopPositionY() + 1.6f, 0.0f}, {0.0f, -1.0f, 0.0f});
        SoundCounter sounds;
        sounds.Step(world, 150);
        EXPECT_EQ(isPlayer ? match.GetPlayerScore() : match.GetAIScore(), 1);
        EXPECT_EQ(isPlayer ? match.GetAIScore() : match.GetPlayerScore(), 0);
        EXPECT_EQ(sounds.Count("GoalScored"), 1);
        // Shows that the body really came out below the ring, and did not score while hanging in
        // it.
        EXPECT_LT(dropped.GetFbxRoot()->position().y, match.GetFinalHoopPositionY() - 2.0f);
    }
}

TEST(HoopControllerScene, ACharacterThrownAcrossTheRingScoresNothing) {
    TestWorld world;
    LoadMain(world);
    GameplayManager& match = *StartPlay(world);
    engine::GameObject::Find("AIController")->GetComponent<AIController>()->tovikLevelAI = true;
    Player& thrown = *match.mainPlayer;
    WakeRagdoll(world, thrown);
    float ring = match.GetFinalHoopPositionY();
    // At 9 units a second the 3.6 to the centre take 0.4 seconds. The lift adds 0.48 and gravity
    // takes about 0.78, so the root crosses roughly 0.9 above the ring, not through it.
    PlaceRagdoll(thrown, {-3.6f, ring + 1.2f, 0.0f}, {9.0f, 1.2f, 0.0f});
    HoopController& hoop = *HoopController::instance;
    int furthest = 0;
    for (int i = 0; i < 150; ++i) {
        world.Step();
        // The progress may fall back before the flight is over, so the highest value is kept
        // instead of the last.
        furthest = std::max(furthest, hoop.playerCurrentIndex);
    }
    // It flew through the top zone over the ring, and on.
    EXPECT_EQ(furthest, 1);
    EXPECT_GT(thrown.GetFbxRoot()->position().x, 1.5f);
    EXPECT_EQ(match.GetPlayerScore(), 0);
}
