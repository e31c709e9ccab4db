// The whole game as a player meets it: a tournament from its first match to its trophy, headless (how much
// faster than real time it plays) and in a window on whatever renderer the display offers (its longest
// frame). Windowed runs need a display and play in real time, a few minutes each:
//   FLOPPY_BENCH_WINDOWED=1 xvfb-run -a -s "-screen 0 1280x1024x24" build/bench/EndToEndBench
#include "tests/support/ProgramRunner.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

// The figures of the program's "frame-stats:" line.
struct FrameStats {
    int frames = 0;
    double p99Ms = 0.0;
    double worstMs = 0.0;
    double worstSettledMs = 0.0;
};

bool ReadFrameStats(const std::string& output, FrameStats& stats) {
    std::size_t at = output.find("frame-stats: ");
    if (at == std::string::npos) {
        return false;
    }
    double fps = 0.0;
    double mean = 0.0;
    double p50 = 0.0;
    double settle = 0.0;
    return std::sscanf(
               output.c_str() + at,
               "frame-stats: %d frames, %lf fps; ms mean %lf p50 %lf p99 %lf worst %lf (after %lf s %lf)",
               &stats.frames, &fps, &mean, &p50, &stats.p99Ms, &stats.worstMs, &settle,
               &stats.worstSettledMs) == 8;
}

// One tournament on a fresh folder; false (with the reason in `state`) when it did not end well.
bool PlayTournament(benchmark::State& state, bool windowed, FrameStats& stats, double& seconds) {
    TempFolder folder("floppy-e2e-bench");
    std::string arguments = "--match --autoplay --tournaments 1 --seed 3 --mute --no-analytics --frame-stats "
                            "--data-dir " +
                            folder.path();
    if (!windowed) {
        arguments += " --headless";
    }
    auto begin = std::chrono::steady_clock::now();
    ProgramRun run = RunGameProgram(arguments, ProgramOutput::OutputOnly);
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    if (run.status != 0 || !ReadFrameStats(run.output, stats)) {
        state.SkipWithError(("the tournament did not end well: " + run.output).c_str());
        return false;
    }
    return true;
}

void BM_HeadlessTournament(benchmark::State& state) {
    setenv("ALSOFT_DRIVERS", "null", 0);
    double gameSeconds = 0.0;
    double wallSeconds = 0.0;
    for (auto _ : state) {
        FrameStats stats;
        double seconds = 0.0;
        if (!PlayTournament(state, false, stats, seconds)) {
            return;
        }
        state.SetIterationTime(seconds);
        gameSeconds += stats.frames / 60.0;
        wallSeconds += seconds;
    }
    state.counters["game_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kAvgIterations);
    // The aim is at least 100 times faster than the game's own clock.
    state.counters["x_real_time"] = gameSeconds / wallSeconds;
}
BENCHMARK(BM_HeadlessTournament)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(2);

void BM_WindowedTournamentLongestFrame(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no display; run under xvfb-run");
        return;
    }
    if (!std::getenv("FLOPPY_BENCH_WINDOWED")) {
        state.SkipWithError(
            "a windowed tournament plays in real time (minutes); set FLOPPY_BENCH_WINDOWED=1");
        return;
    }
    setenv("ALSOFT_DRIVERS", "null", 0);
    FrameStats worst;
    for (auto _ : state) {
        FrameStats stats;
        double seconds = 0.0;
        if (!PlayTournament(state, true, stats, seconds)) {
            return;
        }
        state.SetIterationTime(seconds);
        worst.worstMs = std::max(worst.worstMs, stats.worstMs);
        worst.worstSettledMs = std::max(worst.worstSettledMs, stats.worstSettledMs);
        worst.p99Ms = std::max(worst.p99Ms, stats.p99Ms);
        worst.frames += stats.frames;
    }
    state.counters["frames"] = worst.frames;
    state.counters["p99_ms"] = worst.p99Ms;
    state.counters["worst_ms"] = worst.worstMs;
    // The first second holds the start-up's frames; this is the longest frame of play after it.
    state.counters["worst_after_start_ms"] = worst.worstSettledMs;
}
BENCHMARK(BM_WindowedTournamentLongestFrame)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
