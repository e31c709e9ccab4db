// Launch to the first interactive frame: the program is started with --frames 2 (the boot frame, then the
// first frame of the game scene, started and drawn) and --frame-stats, which prints a line the moment that
// frame is drawn; the time is taken when the line arrives. The time to the program's exit, shutdown
// included, is the counter to_exit_ms. Windowed runs need a display:
// xvfb-run -s "-screen 0 1280x1024x24" build/bench/StartBench
// FLOPPY_START_PROGRAM names another build's program to time instead (for comparing two builds in turns);
// a build too old to print that line is timed to its exit, and its counter interactive_timed reads 0.
#include "tests/support/ProgramRunner.h"

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

struct StartTimes {
    double toInteractive = -1.0;
    double toExit = -1.0;
};

// Another build's program to time, from FLOPPY_START_PROGRAM; "" for this build's.
std::string OtherProgram() {
    const char* other = std::getenv("FLOPPY_START_PROGRAM");
    return other ? other : "";
}

// One run of the game, its log dropped: seconds from launch to the first interactive frame and to exit, or
// negative ones when it did not start, did not say, or did not end well.
StartTimes TimedRun(std::vector<std::string> arguments) {
    std::string program = OtherProgram();
    if (program.empty()) {
        program = std::string(FLOPPY_BINARY_DIR) + "/floppy-hoops";
    }
    arguments.insert(arguments.begin(), program);
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    int output[2];
    if (pipe(output) != 0) {
        return {};
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], 1);
    posix_spawn_file_actions_addclose(&actions, output[0]);
    posix_spawn_file_actions_addclose(&actions, output[1]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    auto begin = std::chrono::steady_clock::now();
    pid_t child = 0;
    int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(output[1]);
    if (spawned != 0) {
        close(output[0]);
        return {};
    }
    StartTimes times;
    std::string text;
    char buffer[4096];
    for (ssize_t got; (got = read(output[0], buffer, sizeof buffer)) != 0;) {
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            break;
        }
        text.append(buffer, static_cast<std::size_t>(got));
        if (times.toInteractive < 0.0 &&
            text.find("start-stats: first interactive frame") != std::string::npos) {
            times.toInteractive =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        }
    }
    close(output[0]);
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return {};
    }
    times.toExit = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    return times;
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
    std::vector<std::string> arguments = {"--frames", "2", "--seed", "1", "--frame-stats"};
    if (!windowed) {
        arguments.push_back("--headless");
    }
    if (!firstLaunch) {
        arguments.insert(arguments.end(), {"--data-dir", kept.path()});
        // The run before the first timed one leaves the store and the sounds' cache behind.
        TimedRun(arguments);
    }
    double exitMs = 0.0;
    bool fromOther = !OtherProgram().empty();
    int interactiveTimed = 0;
    for (auto _ : state) {
        std::vector<std::string> run = arguments;
        TempFolder fresh("floppy-start");
        if (firstLaunch) {
            run.insert(run.end(), {"--data-dir", fresh.path()});
        }
        StartTimes times = TimedRun(run);
        if (times.toExit < 0.0 || (times.toInteractive < 0.0 && !fromOther)) {
            state.SkipWithError("the game did not start, draw its first interactive frame and end well");
            return;
        }
        interactiveTimed += times.toInteractive >= 0.0 ? 1 : 0;
        state.SetIterationTime(times.toInteractive >= 0.0 ? times.toInteractive : times.toExit);
        exitMs += times.toExit * 1000.0;
    }
    auto iterations = static_cast<double>(state.iterations());
    state.counters["to_exit_ms"] = benchmark::Counter(exitMs / iterations);
    state.counters["interactive_timed"] = benchmark::Counter(interactiveTimed / iterations);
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
