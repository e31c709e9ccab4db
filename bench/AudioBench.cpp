/*
 * Measures what the game's sound costs: first building the sounds from code, all together and then
 * effects and each music track apart, then moving playing sources on by one frame. The synthesis
 * runs need no device, while the source run opens a muted one and must reset the app around it.
 * Each benchmark registers itself before main, which then runs them.
 */
#include "content/sounds/GameSounds.h"
#include "content/sounds/Music.h"
#include "content/sounds/SoundEffects.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace {

// Other work on the machine only ever adds time, so the fastest of several runs is the fairest figure.
double Fastest(const std::vector<double>& runs) {
    // The list must not be empty, as the smallest element is read without a check.
    return *std::min_element(runs.begin(), runs.end());
}

// Everything the game synthesises at start; it must stay under 150 ms.
void BM_SynthesizeGameSounds(benchmark::State& state) {
    engine::Log::SetQuiet(true);
    for (auto _ : state) {
        GameSounds sounds = SynthesizeGameSounds();
        // Using a result keeps the compiler from dropping the work that made it.
        benchmark::DoNotOptimize(sounds.tracks[0]);
    }
}
// The extra "min" figure is worked out over repetitions, so it needs the benchmark to be run with
// more than one.
BENCHMARK(BM_SynthesizeGameSounds)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Fastest);

void BM_SynthesizeEffects(benchmark::State& state) {
    for (auto _ : state) {
        // Adding up the sizes makes every effect's result count, so none of the calls can be left
        // out.
        std::size_t samples = effects::Jump().size() + effects::GoalScored().size() +
                              effects::Bark(0).size() + effects::Bark(1).size() + effects::Bark(2).size() +
                              effects::RoundWon().size() + effects::RoundLost().size() +
                              effects::Go().size() + effects::DiamondCollected().size() +
                              effects::DiamondScreenReward().size() + effects::TrophyTrumpet().size() +
                              effects::TrophyCheer().size() + effects::HitX().size() +
                              effects::ButtonClick().size() + effects::MenuSlide().size();
        benchmark::DoNotOptimize(samples);
    }
}
BENCHMARK(BM_SynthesizeEffects)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Fastest);

void BM_SynthesizeMainMenuMusic(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(music::MainMenu());
    }
}
BENCHMARK(BM_SynthesizeMainMenuMusic)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Fastest);

void BM_SynthesizeGameplayMusic(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(music::Gameplay());
    }
}
BENCHMARK(BM_SynthesizeGameplayMusic)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Fastest);

// What the frame loop pays to move the manager's sixteen sources on, on the silent device.
void BM_AdvanceSources(benchmark::State& state) {
    engine::Log::SetQuiet(true);
    // Starts from an empty app, so objects left by an earlier run are not advanced too.
    engine::App::Reset();
    engine::AudioDevice::Open({.mute = true});
    const GameSounds& sounds = LoadGameSounds();
    engine::GameObject* object = engine::GameObject::Create("Sources");
    for (int i = 0; i < 16; ++i) {
        auto* source = object->AddComponent<engine::AudioSource>();
        // All sources share one clip, and looping keeps them playing however many iterations are
        // run.
        source->SetClip(sounds.tracks[0]);
        source->SetLoop(true);
        source->Play();
    }
    for (auto _ : state) {
        engine::AudioDevice::Advance(1.0f / 60.0f);
    }
    // The app is reset while the device is still open; the device closes last.
    engine::App::Reset();
    engine::AudioDevice::Close();
}
BENCHMARK(BM_AdvanceSources);

} // namespace

BENCHMARK_MAIN();
