/*
 * Checks when modifiers come on, in what order and for how long, and what reversed gravity and
 * wind change in the world. The timing tests prepare a match for a city and round, give it a HUD,
 * and step the world while logging each change in the HUD's count of shown modifiers, so they
 * watch the manager from outside. The others call the manager directly to shuffle its list, draw
 * new modifiers or enable one, then read the result from the manager, the physics or the scene.
 * Much of this state is reached through static instances, so the scene must be loaded, or the
 * component created, before it is used.
 */
#include "game/extras/GameplayHUD.h"
#include "game/extras/ModifiersManager.h"
#include "game/extras/SpiralMaker.h"
#include "game/extras/WindMaker.h"
#include "game/match/GameplayManager.h"
#include "game/match/HoopController.h"
#include "game/progression/GameStateManager.h"
#include "game/util/Trace.h"
#include "tests/support/ExtrasTesting.h"
#include "tests/support/MatchTesting.h"
#include "tests/support/TestWorld.h"

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/physics/Physics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

using engine::Vector3;

namespace {

// Cities of the tour by how many modifiers they hold.
constexpr int ONE_MODIFIER_CITY = 0; // the moving hoop
constexpr int THREE_MODIFIER_CITY = 5; // reversed gravity, the glove and the moving hoop

// One modifier coming on as the HUD reported it. The time is read after the step in which the
// change was noticed.
struct Enabling {
    double time;
    ModifierType type;
};

// A match that lasts: no side can reach the score limit.
GameplayManager* LongMatch(TestWorld& world, int city, int round) {
    MatchTesting::LoadMain(world);
    GameplayManager* match = ExtrasTesting::PrepareMatch(world, city, round);
    match->maxScore = 1000;
    // The HUD must be in place before play starts, because RecordEnablings reads its counter. The
    // step in between gives the new component a frame before StartPlay.
    GameplayHUD::instance = engine::GameObject::Create("HUD")->AddComponent<GameplayHUD>();
    world.Step();
    MatchTesting::StartPlay(world);
    return match;
}

// Every modifier the HUD is told to show while the world runs for `seconds`, with its time since play
// started.
std::vector<Enabling> RecordEnablings(TestWorld& world, float seconds) {
    std::vector<Enabling> seen;
    // The count at the start is the baseline, so modifiers shown before the call are not reported.
    int shown = GameplayHUD::instance->enabledModifierShownCount;
    int frames = static_cast<int>(seconds * 60.0f);
    for (int i = 0; i < frames; ++i) {
        world.Step();
        // The counter is compared once a frame, so two enablings must fall in different frames to
        // be logged separately. The closest in these schedules are 0.7 s, or 42 frames, apart.
        if (GameplayHUD::instance->enabledModifierShownCount != shown) {
            shown = GameplayHUD::instance->enabledModifierShownCount;
            seen.push_back({Trace::Now(), GameplayHUD::instance->enabledModifierType});
        }
    }
    return seen;
}

// The times in `enabledAt` are seconds since play started, in rising order. `name` becomes part of
// the gtest name, so it must be unique and hold only letters, digits or underscores.
struct ScheduleCase {
    const char* name;
    int city;
    int round;
    std::vector<double> enabledAt;
};

// Holds no state, as each run builds its own world. The instances run under the
// Rounds/ModifierSchedule suite, so the plain tests named ModifierSchedule form a separate suite
// and may use another fixture class.
class ModifierSchedule : public testing::TestWithParam<ScheduleCase> {};

TEST_P(ModifierSchedule, EnablesAtTheTimesOfItsRound) {
    const ScheduleCase& c = GetParam();
    TestWorld world(11);
    LongMatch(world, c.city, c.round);
    // Long enough for three passes and too short for a fourth, which would come at 65.2 s, or at
    // 68.8 s in the final.
    std::vector<Enabling> seen = RecordEnablings(world, 50.0f);
    // Must stop the test on a mismatch, since the loop uses the same index for both lists.
    ASSERT_EQ(seen.size(), c.enabledAt.size());
    for (std::size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(seen[i].time, c.enabledAt[i], 0.1);
    }
}

// Before the final, one modifier comes on every 20 s, whether the city's list holds one or three.
INSTANTIATE_TEST_SUITE_P(
    Rounds, ModifierSchedule,
    testing::Values(
        ScheduleCase{"QuarterFinal", ONE_MODIFIER_CITY, 1, {5.2, 25.2, 45.2}},
        ScheduleCase{"SemiFinal", THREE_MODIFIER_CITY, 2, {5.2, 25.2, 45.2}},
        // The final enables the whole list 0.7 s apart, every 22 s.
        ScheduleCase{"Final", THREE_MODIFIER_CITY, 3, {2.8, 3.5, 4.2, 24.8, 25.5, 26.2, 46.8, 47.5, 48.2}}),
    [](const testing::TestParamInfo<ScheduleCase>& info) { return std::string(info.param.name); });

TEST(ModifierSchedule, EachFinalPassEnablesEveryModifierOnce) {
    TestWorld world(3);
    LongMatch(world, THREE_MODIFIER_CITY, 3);
    std::vector<Enabling> seen = RecordEnablings(world, 50.0f);
    ASSERT_EQ(seen.size(), 9u);
    for (int pass = 0; pass < 3; ++pass) {
        // Entries pass * 3 to pass * 3 + 2 make up one pass, so pass 1 is entries 3, 4 and 5.
        // Three entries can fill a set of three types only if none repeats.
        std::set<ModifierType> types;
        for (int i = 0; i < 3; ++i) {
            types.insert(seen[static_cast<std::size_t>(pass * 3 + i)].type);
        }
        EXPECT_EQ(types, (std::set<ModifierType>{ModifierType::AntiGravity, ModifierType::Glove,
                                                 ModifierType::MovingHoop}));
        // The first pass has none before it. For pass 1 this compares entry 3 with entry 2, the
        // one that closed the previous pass.
        if (pass > 0) {
            EXPECT_NE(seen[static_cast<std::size_t>(pass * 3)].type,
                      seen[static_cast<std::size_t>(pass * 3 - 1)].type);
        }
    }
}

TEST(ModifierSchedule, AModifierStillOnOnlyRestartsItsRunningTime) {
    TestWorld world(5);
    LongMatch(world, ONE_MODIFIER_CITY, 1);
    ModifiersManager& modifiers = *ModifiersManager::instance;
    const int hoop = static_cast<int>(ModifierType::MovingHoop);
    // Thirty seconds outlast the 20 s between enablings, so the hoop that started at 5.2 s is
    // still moving at 25.2 s. At the end about 29.2 s should remain; without a restart it would be
    // about 9.2 s.
    modifiers.modifiersRunningTime[hoop] = 30.0f;
    std::vector<Enabling> seen = RecordEnablings(world, 26.0f);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_TRUE(modifiers.isModifierActive[hoop]);
    EXPECT_TRUE(modifiers.IsMovingHoopActivated());
    // Enabled again at 25.2 s with 30 s to run; less than a second has passed since.
    EXPECT_NEAR(modifiers.modifiersCurrentTime[hoop], 30.0f - (Trace::Now() - 25.2), 0.05);
}

TEST(ModifierSchedule, AMatchEndingBeforeTheEnablingEnablesNothingAndKeepsTheIconShown) {
    TestWorld world(5);
    GameplayManager* match = LongMatch(world, ONE_MODIFIER_CITY, 1);
    world.StepUntil([] { return GameplayHUD::instance->nextModifierTargetAlpha == 1.0f; }, 400);
    ASSERT_NEAR(Trace::Now(), 2.5, 0.05);
    // The match now ends at about 3.5 s, after the icon appeared but before the enabling due at
    // 5.2 s. The six seconds recorded run well past that moment.
    match->timeLeft = 1.0f;
    std::vector<Enabling> seen = RecordEnablings(world, 6.0f);
    EXPECT_TRUE(match->GetGameFinished());
    EXPECT_TRUE(seen.empty());
    EXPECT_FALSE(ModifiersManager::instance->IsMovingHoopActivated());
    EXPECT_EQ(GameplayHUD::instance->nextModifierTargetAlpha, 1.0f);
}

// The order of a list after shuffles, on a manager outside any match.
struct Shuffled : testing::Test {
    TestWorld world{17};
    ModifiersManager* modifiers = nullptr;
    void SetUp() override {
        // No scene is loaded, so the tests fill the manager's list by hand, after the component
        // has had its first frame.
        modifiers = engine::GameObject::Create("ModifiersManager")->AddComponent<ModifiersManager>();
        world.Step();
    }
};

TEST_F(Shuffled, APassNeverStartsWithTheModifierThatEndedThePassBefore) {
    modifiers->modifierTypes = {ModifierType::Glove, ModifierType::Wind, ModifierType::Basketball,
                                ModifierType::AntiGravity};
    std::set<ModifierType> firsts;
    for (int pass = 0; pass < 200; ++pass) {
        // Has to be read before the shuffle, which reorders this same list in place.
        ModifierType last = modifiers->modifierTypes.back();
        modifiers->RandomizeModifierTypes(false);
        std::vector<ModifierType> sorted = modifiers->modifierTypes;
        // Sorting puts the types in enum order, so the expected list must be written in that order
        // too. Equal lists mean the shuffle neither lost nor doubled a modifier.
        std::sort(sorted.begin(), sorted.end());
        ASSERT_EQ(sorted, (std::vector<ModifierType>{ModifierType::Glove, ModifierType::Wind,
                                                     ModifierType::Basketball, ModifierType::AntiGravity}));
        ASSERT_NE(modifiers->modifierTypes.front(), last);
        firsts.insert(modifiers->modifierTypes.front());
    }
    // Each of the four opened some pass, so the rule bars none of them for good.
    EXPECT_EQ(firsts.size(), 4u);
}

TEST_F(Shuffled, TwoModifiersSwapAboutHalfTheTimesOnlyAtFirstThenAlternate) {
    int swapped = 0;
    for (int match = 0; match < 400; ++match) {
        // Back to the same order each time, so every shuffle is a separate trial.
        modifiers->modifierTypes = {ModifierType::Glove, ModifierType::Wind};
        modifiers->RandomizeModifierTypes(true);
        swapped += modifiers->modifierTypes.front() == ModifierType::Wind ? 1 : 0;
    }
    // With even odds, 400 trials average 200 swaps with a standard deviation of 10, so these
    // bounds lie five deviations out on either side.
    EXPECT_GT(swapped, 150);
    EXPECT_LT(swapped, 250);
    const std::vector<ModifierType> order = modifiers->modifierTypes;
    // With two modifiers the no-repeat rule leaves one choice: after Glove, Wind the next pass
    // cannot open with Wind, so the order stays as it is.
    for (int pass = 0; pass < 10; ++pass) {
        modifiers->RandomizeModifierTypes(false);
        EXPECT_EQ(modifiers->modifierTypes, order);
    }
}

TEST(ModifierSchedule, AfterTheTourEveryMatchDrawsThreeDistinctModifiers) {
    TestWorld world(23);
    MatchTesting::LoadMain(world);
    GameStateManager::instance->SetFirstTimeTourFinished(true);
    std::set<ModifierType> drawn;
    for (int match = 0; match < 30; ++match) {
        // Called directly, so each turn draws a new list without playing a match.
        ModifiersManager::instance->GameplayStarted();
        const auto& types = ModifiersManager::instance->modifierTypes;
        ASSERT_EQ(types.size(), 3u);
        EXPECT_EQ(std::set<ModifierType>(types.begin(), types.end()).size(), 3u);
        EXPECT_EQ(std::count(types.begin(), types.end(), ModifierType::None), 0);
        drawn.insert(types.begin(), types.end());
    }
    // If the five kinds are equally likely, one misses a draw of three with odds 2 in 5, and
    // missing all thirty is about one in a trillion.
    EXPECT_EQ(drawn.size(), 5u);
}

TEST(ModifierEffects, ReversedGravityTurnsTheWorldAndTheHoopOverUntilItRunsOut) {
    TestWorld world(2);
    MatchTesting::LoadMain(world);
    ModifiersManager& modifiers = *ModifiersManager::instance;
    // Set before enabling, so that this run of the modifier lasts one second and the 1.1 s stepped
    // below outlast it.
    modifiers.modifiersRunningTime[static_cast<int>(ModifierType::AntiGravity)] = 1.0f;
    modifiers.EnableModifier(ModifierType::AntiGravity);
    // Read without a step in between, so the change has to happen within EnableModifier itself.
    EXPECT_EQ(engine::Physics::gravity(), Vector3(0.0f, 9.8f, 0.0f));
    // A half turn may be reported as 180 or -180, hence the absolute value.
    EXPECT_NEAR(std::fabs(HoopController::instance->transform()->localEulerAngles().z), 180.0f, 0.01f);
    EXPECT_TRUE(SpiralMaker::instance->activated);
    world.StepSeconds(1.1f);
    EXPECT_EQ(engine::Physics::gravity(), Vector3(0.0f, -9.8f, 0.0f));
    EXPECT_NEAR(HoopController::instance->transform()->localEulerAngles().z, 0.0f, 0.01f);
    EXPECT_FALSE(SpiralMaker::instance->activated);
}

TEST(ModifierEffects, TheWindBlowsARandomSideThenReversesEveryChangeTime) {
    TestWorld world(2);
    MatchTesting::LoadMain(world);
    ModifiersManager& modifiers = *ModifiersManager::instance;
    modifiers.windDirectionChangeTime = 1.0f;
    modifiers.modifiersRunningTime[static_cast<int>(ModifierType::Wind)] = 10.0f;
    // A draw above one half blows towards -x.
    engine::Random::ScriptValues({0.7f});
    modifiers.EnableModifier(ModifierType::Wind);
    engine::Random::ClearScript();
    EXPECT_EQ(modifiers.GetWindDirection(), Vector3(-1.0f, 0.0f, 0.0f));
    EXPECT_TRUE(WindMaker::instance->activated);
    EXPECT_EQ(WindMaker::instance->direction, -1.0f);
    // Each reversal comes one change time after the one before, and the leaves follow it.
    double last = Trace::Now();
    // The wind opened towards -x, so the first reversal is towards +x. The 120 frames allowed are
    // twice the change time.
    for (float expected : {1.0f, -1.0f, 1.0f}) {
        ASSERT_TRUE(world.StepUntil([&] { return modifiers.GetWindDirection().x == expected; }, 120));
        EXPECT_NEAR(Trace::Now() - last, 1.0, 0.02);
        EXPECT_EQ(WindMaker::instance->direction, expected);
        // Measuring from the last reversal keeps the frame rounding of one from adding to the
        // next.
        last = Trace::Now();
    }
    // The three reversals took about 3 s of the 10 s running time, and seven more use up the rest.
    world.StepSeconds(7.0f);
    EXPECT_EQ(modifiers.GetWindDirection(), Vector3());
    EXPECT_FALSE(WindMaker::instance->activated);
}

} // namespace

namespace {

TEST(ModifierSchedule, InDeveloperModeNDeploysAtOnceAndRReshuffles) {
    TestWorld world(31);
    MatchTesting::LoadMain(world);
    GameplayHUD::instance = engine::GameObject::Create("HUD")->AddComponent<GameplayHUD>();
    ModifiersManager& modifiers = *ModifiersManager::instance;
    modifiers.modifierTypes = {ModifierType::Glove, ModifierType::Wind, ModifierType::AntiGravity};
    // Pressed first without developer mode, where the key must have no effect.
    world.PressKey(engine::Key::N);
    world.Step(2);
    EXPECT_EQ(GameplayHUD::instance->nextModifierTargetAlpha, 0.0f);

    engine::App::SetDevMode(true);
    world.PressKey(engine::Key::N);
    world.Step(2);
    EXPECT_EQ(GameplayHUD::instance->nextModifierType, ModifierType::Glove);
    EXPECT_EQ(GameplayHUD::instance->nextModifierTargetAlpha, 1.0f);
    // In the timed schedule the icon shows at 2.5 s and the modifier comes on at 5.2 s, so 3 s
    // cover that 2.7 s wait.
    world.StepSeconds(3.0f);
    EXPECT_TRUE(modifiers.IsBoxingGloveActivated());

    bool reordered = false;
    // A shuffle can land on the order it started from, so one press proves nothing; ten are
    // allowed for a change to show.
    for (int press = 0; press < 10 && !reordered; ++press) {
        std::vector<ModifierType> before = modifiers.modifierTypes;
        world.PressKey(engine::Key::R);
        world.Step(2);
        reordered = modifiers.modifierTypes != before;
    }
    // Developer mode is set through a static call on App, so the test turns it off itself instead
    // of leaving it on for those that follow.
    engine::App::SetDevMode(false);
    EXPECT_TRUE(reordered);
}

} // namespace
