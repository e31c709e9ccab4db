// One frame of a running match in the game scene, headless as the program runs it: both ragdolls awake,
// the AI and the autoplay driver jumping, the net hanging among them, every component's update, the
// physics steps and the null renderer's preparation. Compare with BM_RawBulletMatchScene (PhysicsBench),
// one step of a similar scene in Bullet alone.

#include "game/match/AutoplayController.h"
#include "game/match/GameplayManager.h"
#include "game/match/Player.h"
#include "tests/support/MatchTesting.h"
#include "tests/support/TestWorld.h"

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"

#include <benchmark/benchmark.h>

namespace {

void BM_MatchFrame(benchmark::State& state) {
    TestWorld world(7);
    engine::NullRenderer renderer;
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

} // namespace

BENCHMARK(BM_MatchFrame)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
