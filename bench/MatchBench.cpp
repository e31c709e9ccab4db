// One frame of a running match in the game scene, headless as the program runs it: both ragdolls awake,
// the AI and the autoplay driver jumping, every component's update, the physics steps and the null
// renderer's preparation. Headless, the net hangs still (it only shows); BM_MatchFrameMovingNet is the same
// frame with the net swaying as a window draws it. Compare with BM_RawBulletMatchScene (PhysicsBench), one
// step of a similar scene in Bullet alone.

#include "game/match/AutoplayController.h"
#include "game/match/GameplayManager.h"
#include "game/match/Player.h"
#include "game/extras/ModifiersManager.h"
#include "game/extras/Pet.h"
#include "tests/support/ExtrasTesting.h"
#include "tests/support/MatchTesting.h"
#include "tests/support/TestWorld.h"

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"

#include <benchmark/benchmark.h>

namespace {

// As the program runs it without a window.
const engine::PhysicsSettings HEADLESS{.moveCloths = false};

void MatchFrames(benchmark::State& state, const engine::PhysicsSettings& physics) {
    TestWorld world(7, physics);
    engine::NullRenderer renderer(false);
    engine::App::AddSubsystem(&renderer);
    GameplayManager& match = *MatchTesting::LoadMain(world);
    // The match goes on for as long as the benchmark runs.
    match.maxScore = 1000000;
    match.totalPlayingTime = 10000.0f;
    match.Init();
    engine::GameObject::Create("Autoplay")->AddComponent<AutoplayController>();
    MatchTesting::StartPlay(world);
    // Both characters have jumped and flop about before the frames are timed.
    world.StepSeconds(4.0f);
    if (!match.mainPlayer->IsRagdollOn() || !match.aiPlayer->IsRagdollOn()) {
        state.SkipWithError("the characters did not start jumping");
    }
    for (auto _ : state) {
        world.Step();
    }
    state.counters["baskets"] = static_cast<double>(match.GetPlayerScore() + match.GetAIScore());
    engine::App::RemoveSubsystem(&renderer);
}

void BM_MatchFrame(benchmark::State& state) {
    MatchFrames(state, HEADLESS);
}

void BM_MatchFrameMovingNet(benchmark::State& state) {
    MatchFrames(state, {});
}

// The same frame with everything the extras bring at once: the final of a city with three modifiers (the
// wind with its leaves, the two big balls, reversed gravity with its spirals), both pets following and
// fetching, diamonds coming every five seconds, the crowd's flashes and the highlight.
void BM_MatchFrameAllModifiers(benchmark::State& state) {
    TestWorld world(7, HEADLESS);
    engine::NullRenderer renderer(false);
    engine::App::AddSubsystem(&renderer);
    MatchTesting::LoadMain(world);
    constexpr int WIND_BALLS_AND_GRAVITY_CITY = 6;
    GameplayManager& match = *ExtrasTesting::PrepareMatch(world, WIND_BALLS_AND_GRAVITY_CITY, 3, {1, true});
    match.maxScore = 1000000;
    match.totalPlayingTime = 10000.0f;
    // Every modifier stays on for as long as the benchmark runs.
    ModifiersManager::instance->modifiersRunningTime.fill(100000.0f);
    engine::GameObject::Create("Autoplay")->AddComponent<AutoplayController>();
    MatchTesting::StartPlay(world);
    world.StepSeconds(6.0f);
    ModifiersManager& modifiers = *ModifiersManager::instance;
    bool allOn = modifiers.windModifierActivated && modifiers.GetGravity() < 0.0f &&
                 modifiers.isModifierActive[static_cast<int>(ModifierType::Basketball)];
    Pet* playerPet = engine::GameObject::Find("PlayerPet")->GetComponent<Pet>();
    Pet* aiPet =
        engine::GameObject::Find("AIPet") ? engine::GameObject::Find("AIPet")->GetComponent<Pet>() : nullptr;
    if (!allOn || !playerPet || !aiPet || playerPet->movingState == 0 || aiPet->movingState == 0) {
        state.SkipWithError("the modifiers are not all on, or a pet is not awake");
    }
    for (auto _ : state) {
        world.Step();
    }
    state.counters["baskets"] = static_cast<double>(match.GetPlayerScore() + match.GetAIScore());
    state.counters["diamonds"] = static_cast<double>(match.GetDiamondsCollected());
    engine::App::RemoveSubsystem(&renderer);
}

} // namespace

BENCHMARK(BM_MatchFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MatchFrameMovingNet)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MatchFrameAllModifiers)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
