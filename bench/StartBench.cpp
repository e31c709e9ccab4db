// Launch to the first interactive frame: the program is started with --frames 2 (the boot frame, then the
// first frame of the game scene, started and drawn) and timed until it has exited, so the figure also holds
// its shutdown. Windowed runs need a display: xvfb-run -s "-screen 0 1280x1024x24" build/bench/StartBench
// FLOPPY_START_PROGRAM names another build's program to time instead (for comparing two builds in turns).
#include "tests/support/ProgramRunner.h"

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

// One run of the game with its output dropped; seconds from launch to exit, or a negative number when it
// did not start or did not end well.
double TimedRun(std::vector<std::string> arguments) {
    const char* other = std::getenv("FLOPPY_START_PROGRAM");
    std::string program =
        other && *other ? std::string(other) : std::string(FLOPPY_BINARY_DIR) + "/floppy-hoops";
    arguments.insert(arguments.begin(), program);
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    auto begin = std::chrono::steady_clock::now();
    pid_t child = 0;
    int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        return -1.0;
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return -1.0;
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
}

// mode 0: headless; 1: in a window. firstLaunch: a fresh data folder every time (no store, no sounds yet).
void BM_StartToInteractive(benchmark::State& state) {
    bool windowed = state.range(0) == 1;
    bool firstLaunch = state.range(1) == 1;
    if (windowed && !std::getenv("DISPLAY")) {
        state.SkipWithError("no display; run under xvfb-run");
        return;
    }
    setenv("ALSOFT_DRIVERS", "null", 0);
    TempFolder kept("floppy-start");
    std::vector<std::string> arguments = {"--frames", "2", "--seed", "1"};
    if (!windowed) {
        arguments.push_back("--headless");
    }
    if (!firstLaunch) {
        arguments.insert(arguments.end(), {"--data-dir", kept.path()});
        // The run before the first timed one leaves the store and the sounds' cache behind.
        TimedRun(arguments);
    }
    for (auto _ : state) {
        std::vector<std::string> run = arguments;
        TempFolder fresh("floppy-start");
        if (firstLaunch) {
            run.insert(run.end(), {"--data-dir", fresh.path()});
        }
        double seconds = TimedRun(run);
        if (seconds < 0.0) {
            state.SkipWithError("the game did not start and end well");
            return;
        }
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(BM_StartToInteractive)
    ->ArgNames({"windowed", "first_launch"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
