#include "app/Program.h"

#include "app/Monkey.h"
#include "app/ScreenAutoplay.h"
#include "content/HouseAds.h"
#include "content/MenuArt.h"
#include "content/Scenes.h"
#include "game/match/AIController.h"
#include "game/match/AutoplayController.h"
#include "game/match/GameController.h"
#include "game/match/GameplayManager.h"
#include "game/screens/MenuController.h"
#include "game/progression/GameStateManager.h"
#include "content/sounds/GameSounds.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/App.h"
#include "engine/core/FramePacer.h"
#include "engine/core/FrameTimes.h"
#include "engine/core/FolderLock.h"
#include "engine/core/DateTime.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/StoredSettings.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/ErrorWindow.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/LinkHandOff.h"
#include "engine/platform/LocalNotifications.h"
#include "engine/platform/ServiceLibrary.h"
#include "engine/render/Font.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "game/services/LocalPushNotifications.h"
#include "game/util/Trace.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <random>
#include <string>
#include <vector>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Taken while the program is set up, before main: the moment nearest its launch that it can see.
const std::chrono::steady_clock::time_point PROGRAM_START = std::chrono::steady_clock::now();

constexpr const char* VERSION_TEXT = "Floppy Hoops " FLOPPY_VERSION;
// The scene every start goes through: it only hands over to the game.
constexpr const char* BOOT_SCENE = "Boot";
// What a window shows when no scene is asked for.
constexpr const char* WINDOWED_START_SCENE = BOOT_SCENE;
// A headless match runs to its end; this many frames (two minutes of play) is more than any match takes.
constexpr int HEADLESS_MATCH_FRAME_LIMIT = 120 * 60;
// Three matches and every screen between them take a few minutes; this is far more than a tournament takes.
constexpr int HEADLESS_TOURNAMENT_FRAME_LIMIT = 15 * 60 * 60;
// A second game on a data folder that a running game holds.
constexpr int FOLDER_IN_USE_STATUS = 3;
// A quit asked for from outside (Ctrl+C, a kill) ends even a monkey's run, which restarts on the game's own.
volatile std::sig_atomic_t quitSignalled = 0;

void RequestQuit(int) {
    quitSignalled = 1;
    engine::App::Quit();
}

std::string ExecutableFolder(const char* argv0) {
    std::error_code error;
    fs::path self = fs::read_symlink("/proc/self/exe", error);
    if (error) {
        self = fs::absolute(argv0, error);
    }
    return self.parent_path().string();
}

// An unset, empty or relative XDG variable falls back to the default under the home folder.
std::string XdgFolder(const char* variable, const char* fallbackUnderHome) {
    const char* value = std::getenv(variable);
    if (value && *value && fs::path(value).is_absolute()) {
        return (fs::path(value) / "floppy-hoops").string();
    }
    const char* home = std::getenv("HOME");
    fs::path base = home && *home ? fs::path(home) : fs::temp_directory_path();
    return (base / fallbackUnderHome / "floppy-hoops").string();
}

bool LoadStartScene(const ProgramOptions& options, const char* fallback) {
    std::string scene = options.scene.empty() ? fallback : options.scene;
    if (!engine::SceneManager::HasScene(scene)) {
        std::cerr << "floppy-hoops: there is no scene called " << scene << "; the scenes are:";
        for (const std::string& name : engine::SceneManager::SceneNames()) {
            std::cerr << " " << name;
        }
        std::cerr << "\nRun with --help to see the options.\n";
        return false;
    }
    engine::SceneManager::LoadScene(scene);
    return true;
}

// Starts a match once the game scene is up (--match), shows its screen, and lets the AI's rule play the
// user's side too (--autoplay). From then on the screens lead from match to match.
class MatchStarter {
public:
    explicit MatchStarter(const ProgramOptions& options)
        : match(options.match), autoplay(options.autoplay), city(options.city), round(options.round) {}

    /// Called after every frame.
    void AfterFrame() {
        GameplayManager* controller = GameplayManager::instance;
        if (!controller || !controller->started()) {
            return;
        }
        // The AI's rule plays the user's side in every match, whether the menus or --match start it.
        if (autoplay && !autoplayAdded) {
            engine::GameObject::Create("Autoplay")->AddComponent<AutoplayController>();
            autoplayAdded = true;
        }
        if (!match || started) {
            return;
        }
        Start(*controller);
        ShowMatchScreen();
    }

    bool matchStarted() const { return started; }
    bool matchFinished() const {
        return started && GameplayManager::instance && GameplayManager::instance->GetGameFinished();
    }

private:
    void Start(GameplayManager& controller) {
        if (PlayInCityAndRound(city, round)) {
            controller.Init();
        }
        if (controller.GetStartedFromInitial() && GameController::instance) {
            GameController::instance->StartGameplay();
        } else {
            controller.StartGameplay();
        }
        started = true;
    }

    bool match;
    bool autoplay;
    int city;
    int round;
    bool started = false;
    bool autoplayAdded = false;
};

// The tools that run after every frame: the match starter, the screens' autoplay, the tournament count and
// the screen pictures, as the options ask.
class FrameTools {
public:
    FrameTools(const ProgramOptions& options, bool print)
        : starter(options), runner(options.tournaments > 0 ? options.tournaments : 0, options.match,
                                   print && options.monkey <= 0.0),
          aiStill(options.aiStill), startStats(options.frameStats) {
        if (options.autoplay) {
            autoplay.emplace();
            autoplay->popupTour = !options.shots.empty();
        }
        if (!options.shots.empty() && !options.headless) {
            std::error_code error;
            std::filesystem::create_directories(options.shots, error);
            shots.emplace(options.shots);
        }
        if (options.monkey > 0.0) {
            monkey.emplace(options.monkey, options.seed.value_or(1));
        }
    }
    void BeforeFrame(double frameTime) {
        if (monkey) {
            monkey->BeforeFrame(frameTime);
        }
        if (startStats) {
            frameScene = engine::SceneManager::activeSceneName();
        }
    }
    /// After the tools' frame: whether the loop goes on for the monkey, which restarts a game that quit.
    bool MonkeyGoesOn() {
        if (!monkey || monkey->done() || quitSignalled) {
            return false;
        }
        if (engine::App::quitRequested()) {
            engine::App::Restart(BOOT_SCENE);
            monkey->Restarted();
        }
        return true;
    }
    void AfterFrame() {
        if (aiStill) {
            // Every game scene has its own AI; each one is kept still.
            if (engine::GameObject* brain = engine::GameObject::Find("AIController")) {
                if (auto* ai = brain->GetComponent<AIController>()) {
                    ai->tovikLevelAI = true;
                }
            }
        }
        starter.AfterFrame();
        runner.AfterFrame();
        if (autoplay) {
            autoplay->AfterFrame();
        }
        if (shots) {
            shots->AfterFrame();
        }
        if (monkey) {
            monkey->AfterFrame();
        }
        // The first frame of the scene after the boot scene is the first a player can play. Printed as it
        // happens, so that a tool reading the output can time it too.
        if (startStats && frameScene != BOOT_SCENE) {
            startStats = false;
            double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - PROGRAM_START)
                    .count();
            char line[160];
            std::snprintf(line, sizeof line, "start-stats: first interactive frame %.1f ms after launch (%s)",
                          ms, frameScene.c_str());
            std::cout << line << std::endl;
        }
    }
    MatchStarter starter;
    TournamentRunner runner;
    std::optional<ScreenAutoplay> autoplay;
    std::optional<ScreenShots> shots;
    std::optional<Monkey> monkey;
    bool aiStill = false;

private:
    bool startStats = false;
    std::string frameScene;
};

int RunHeadless(const ProgramOptions& options) {
    // Nothing is drawn, but text, particles and cameras do what they would for a drawn frame; what each
    // camera would draw is not sorted, as nothing reads it.
    engine::NullRenderer renderer(false);
    engine::App::AddSubsystem(&renderer);
    int status = 0;
    if (!options.screenshot.empty()) {
        std::cerr << "floppy-hoops: --screenshot needs a window; it is not written with --headless\n";
        status = 1;
    }
    if (!options.shots.empty()) {
        std::cerr << "floppy-hoops: --shots needs a window; no pictures are written with --headless\n";
        status = 1;
    }
    if (LoadStartScene(options, BOOT_SCENE)) {
        FrameTools tools(options, true);
        bool tournaments = options.tournaments > 0;
        // A match without a frame count plays to its end; tournaments play until the last one ends.
        bool untilTheEnd = options.match && options.frames < 0;
        // Wide enough for any number of tournaments the command line takes.
        std::int64_t frameLimit = tournaments
                                      ? std::int64_t{HEADLESS_TOURNAMENT_FRAME_LIMIT} * options.tournaments
                                      : HEADLESS_MATCH_FRAME_LIMIT;
        engine::FrameTimes times;
        auto first = std::chrono::steady_clock::now();
        for (int frame = 0; options.frames < 0 || frame < options.frames; ++frame) {
            auto begin = std::chrono::steady_clock::now();
            tools.BeforeFrame(engine::Time::FIXED_DELTA_TIME);
            engine::App::Tick(engine::Time::FIXED_DELTA_TIME);
            tools.AfterFrame();
            auto end = std::chrono::steady_clock::now();
            times.Add(std::chrono::duration<double>(end - begin).count(),
                      std::chrono::duration<double>(begin - first).count());
            if (tools.monkey) {
                if (tools.MonkeyGoesOn()) {
                    continue;
                }
                break;
            }
            if (engine::App::quitRequested()) {
                break;
            }
            bool ended = tournaments ? tools.runner.done() : tools.starter.matchFinished();
            // Played from the menus, the last tournament ends once its screens have led back to the main
            // menu: a completed city is seen through to its unlock and a completed tour is marked finished.
            if (ended && tournaments && !options.match && options.autoplay && MenuController::instance &&
                !MenuController::instance->IsOnTop(MenuType::MainMenuScreen)) {
                ended = false;
            }
            if (untilTheEnd && (ended || frame >= frameLimit)) {
                break;
            }
            if (tournaments && options.frames < 0 && !options.match && (ended || frame >= frameLimit)) {
                break;
            }
        }
        if (options.frameStats) {
            std::cout << times.Report() << std::endl;
        }
        if (tools.monkey) {
            status = std::max(status, tools.monkey->Report());
        } else if (tournaments && !tools.runner.done()) {
            std::cerr << "floppy-hoops: " << tools.runner.finished() << " of " << options.tournaments
                      << " tournaments were played (see the log)\n";
            status = 1;
        } else if (untilTheEnd && !tournaments && !tools.starter.matchFinished()) {
            std::cerr << "floppy-hoops: the match did not end (see the log)\n";
            status = 1;
        }
    } else {
        status = 2;
    }
    engine::App::RemoveSubsystem(&renderer);
    return status;
}

// Frames per second and milliseconds per frame, averaged over about a second.
class FrameTimer {
public:
    /// True when a new average is ready.
    bool Add(double seconds) {
        total += seconds;
        ++count;
        if (total < 1.0) {
            return false;
        }
        averageMs = total * 1000.0 / count;
        fps = count / total;
        total = 0.0;
        count = 0;
        return true;
    }
    double averageMs = 0.0;
    double fps = 0.0;

private:
    double total = 0.0;
    int count = 0;
};

// Whether `path` is a file written at or after `since` (a folder there, or an old file that could not be
// written over, is not).
bool WrittenSince(const std::string& path, fs::file_time_type since) {
    std::error_code error;
    if (!fs::is_regular_file(path, error) || fs::file_size(path, error) == 0 || error) {
        return false;
    }
    fs::file_time_type written = fs::last_write_time(path, error);
    return !error && written >= since;
}

int RunWindowed(const ProgramOptions& options) {
    engine::WindowSettings settings;
    settings.width = options.width;
    settings.height = options.height;
    settings.fullscreen = options.fullscreen && !options.windowed;
    std::string why;
    std::unique_ptr<engine::Window> window = engine::Window::Create(settings, why);
    if (!window) {
        std::cerr << "floppy-hoops: " << why << ".\n"
                  << "Run with --headless to play without a window, or give it a virtual display:\n"
                  << "  xvfb-run -s \"-screen 0 540x960x24\" floppy-hoops ...\n";
        engine::Log::Error("no window: " + why);
        return 1;
    }
    std::unique_ptr<engine::GlRenderer> renderer = engine::GlRenderer::Create(*window);
    if (!renderer) {
        std::cerr << "floppy-hoops: this OpenGL driver cannot draw the game (see the log); try --headless\n";
        return 1;
    }
    engine::App::AddSubsystem(window.get());
    engine::App::AddSubsystem(renderer.get());
    if (options.frames < 0) {
        // The player sees a store problem once, in a window; runs with --frames are tools and tests,
        // which read it in the log.
        engine::StoredSettings::SetProblemReporter([](const std::string& text) {
            engine::ShowErrorWindow("Floppy Hoops", "Floppy Hoops: " + text);
        });
    }
    int status = 0;
    if (LoadStartScene(options, WINDOWED_START_SCENE)) {
        FrameTools tools(options, false);
        FrameTimer timer;
        engine::FrameTimes times;
        // Where showing a frame does not wait for the display, the loop sleeps to its rate.
        engine::FramePacer pacer(window->refreshRate(), window->vsyncHeld());
        auto first = std::chrono::steady_clock::now();
        auto last = first;
        bool screenshotRequested = false;
        // A file older than this was not written by this run.
        auto screenshotAsked = fs::file_time_type::clock::now() - std::chrono::milliseconds(50);
        for (int frame = 0; options.frames < 0 || frame < options.frames; ++frame) {
            bool lastFrame = options.frames >= 0 && frame == options.frames - 1;
            if (lastFrame && !options.screenshot.empty()) {
                screenshotAsked = fs::file_time_type::clock::now() - std::chrono::milliseconds(50);
                screenshotRequested = engine::Screenshot(options.screenshot);
            }
            auto now = std::chrono::steady_clock::now();
            double seconds = std::chrono::duration<double>(now - last).count();
            last = now;
            // The first frame has no frame before it; it counts as one ordinary frame.
            float frameTime = frame == 0 ? engine::Time::FIXED_DELTA_TIME : static_cast<float>(seconds);
            tools.BeforeFrame(std::min(frameTime, engine::Time::MAX_DELTA_TIME));
            engine::App::Tick(frameTime);
            tools.AfterFrame();
            if (options.tournaments > 0 && tools.runner.done()) {
                break;
            }
            times.Add(std::chrono::duration<double>(std::chrono::steady_clock::now() - now).count(),
                      std::chrono::duration<double>(now - first).count());
            if (timer.Add(frame == 0 ? engine::Time::FIXED_DELTA_TIME : seconds) && engine::App::devMode()) {
                char title[96];
                std::snprintf(title, sizeof title, "Floppy Hoops  %.0f fps  %.1f ms", timer.fps,
                              timer.averageMs);
                window->SetTitle(title);
            }
            if (tools.monkey) {
                if (!tools.MonkeyGoesOn()) {
                    break;
                }
            } else if (engine::App::quitRequested()) {
                break;
            }
            pacer.EndFrame();
        }
        if (options.frameStats) {
            std::cout << times.Report() << std::endl;
        }
        if (tools.monkey) {
            status = tools.monkey->Report();
        }
        if (!options.screenshot.empty() && !screenshotRequested) {
            // Stopped before the last frame (closed, or no --frames): one more frame is drawn to keep it.
            screenshotAsked = fs::file_time_type::clock::now() - std::chrono::milliseconds(50);
            if (engine::Screenshot(options.screenshot)) {
                engine::App::Tick(engine::Time::FIXED_DELTA_TIME);
            }
        }
        const engine::FrameImage* shot = renderer->capturedFrame();
        if (!options.screenshot.empty() && (!shot || !WrittenSince(options.screenshot, screenshotAsked))) {
            std::cerr << "floppy-hoops: the screenshot " << options.screenshot
                      << " was not written (see the log)\n";
            status = 1;
        }
    } else {
        status = 2;
    }
    engine::StoredSettings::SetProblemReporter(nullptr);
    engine::App::RemoveSubsystem(renderer.get());
    engine::App::RemoveSubsystem(window.get());
    // Objects go while the GL context still exists, so their GPU copies are freed with them.
    engine::App::Reset();
    engine::Font::ClearCache();
    renderer.reset();
    window.reset();
    return status;
}

} // namespace

bool PlayInCityAndRound(int city, int round) {
    GameStateManager* state = GameStateManager::instance;
    if (!state || (city < 0 && round < 1)) {
        return false;
    }
    if (city >= 0) {
        const Tour& tour = state->GetCurrentTour();
        std::vector<City> cities;
        for (int i = 0; i < tour.GetNumCities(); ++i) {
            cities.push_back(tour.GetCityAtIndex(i));
        }
        int index = std::min(city, static_cast<int>(cities.size()) - 1);
        if (index != city) {
            engine::Log::Warning("--city " + std::to_string(city) + ": the tour has " +
                                 std::to_string(cities.size()) + " cities; playing in city " +
                                 std::to_string(index));
        }
        if (index >= 0) {
            // In memory only: the stored tour keeps the user's progress.
            state->GetCurrentTour() = Tour(tour.GetName(), tour.GetFlagIndex(), cities, index);
        }
    }
    if (round >= 1 && round <= 3) {
        static constexpr TournamentStatus BEFORE_ROUND[3] = {
            TournamentStatus::NotStarted, TournamentStatus::QuarterFinished, TournamentStatus::SemiFinished};
        Tournament& tournament = state->GetCurrentTournament();
        Tournament::Numbers results{};
        for (int i = 0; i + 1 < round; ++i) {
            results[static_cast<std::size_t>(i)] = 1;
        }
        tournament.SetWinStatuses(results);
        tournament.SetNumberOfWins(round - 1);
        tournament.SetStatus(BEFORE_ROUND[round - 1]);
    }
    return true;
}

ProgramFolders ResolveFolders(const ProgramOptions& options, const std::string& executableFolder) {
    ProgramFolders folders;
    if (!options.dataDir.empty()) {
        folders.data = options.dataDir;
        folders.state = options.dataDir;
    } else {
        folders.data = XdgFolder("XDG_DATA_HOME", ".local/share");
        folders.state = XdgFolder("XDG_STATE_HOME", ".local/state");
    }
    folders.cache = options.dataDir.empty() ? XdgFolder("XDG_CACHE_HOME", ".cache")
                                            : (fs::path(options.dataDir) / "cache").string();
    folders.resources = options.resourcesDir.empty() ? engine::Resources::FindDefaultRoot(executableFolder)
                                                     : options.resourcesDir;
    return folders;
}

int RunProgram(int argc, char** argv) {
    ProgramCommandLine commandLine = ParseProgramOptions(argc, argv);
    std::cout << commandLine.output;
    std::cerr << commandLine.error;
    if (commandLine.exitStatus) {
        return *commandLine.exitStatus;
    }
    const ProgramOptions& options = commandLine.options;

    if (!options.exportSounds.empty()) {
        return ExportSounds(options.exportSounds) ? 0 : 1;
    }

    ProgramFolders folders = ResolveFolders(options, ExecutableFolder(argv[0]));
    std::error_code error;
    for (const std::string& folder : {folders.data, folders.state}) {
        fs::create_directories(folder, error);
        if (error) {
            std::cerr << "floppy-hoops: cannot create the folder " << folder << ": " << error.message()
                      << "\n";
        }
    }
    // Before anything is written: the log and the store of a running game belong to it alone.
    engine::FolderLock folderLock;
    engine::FolderLock::State lock = folderLock.Lock(folders.data);
    if (lock == engine::FolderLock::State::InUse && !options.link.empty()) {
        // A link clicked while the game runs belongs to the running game.
        std::string why;
        if (engine::LinkHandOff::Send(folders.data, options.link, why)) {
            std::cout << "floppy-hoops: the running game takes the link " << options.link << "\n";
            return 0;
        }
        std::cerr << "floppy-hoops: the link was not handed to the running game: " << why << "\n";
    }
    if (lock == engine::FolderLock::State::InUse) {
        std::cerr
            << "floppy-hoops: the data folder " << folders.data << " is in use by another running game ("
            << folderLock.holder() << "). One game runs per data folder: this second start is refused and "
            << "the running game's progress is left untouched. Close that game, or give this one its own "
            << "--data-dir.\n";
        return FOLDER_IN_USE_STATUS;
    }
    engine::Log::OpenFile((fs::path(folders.state) / "floppy-hoops.log").string());
    if (lock == engine::FolderLock::State::Unavailable) {
        engine::Log::Warning("the data folder cannot be locked (" + folderLock.holder() +
                             "); nothing can be written there either");
    }
    engine::Log::Message(std::string(VERSION_TEXT) + " starting");

    // Where nothing can be heard no sound is made; elsewhere the sounds are read or made on other threads
    // while the window opens.
    PrepareGameSounds({.cacheFolder = folders.cache, .silent = options.headless || options.mute});
    // The menus' costliest pictures are painted on other cores meanwhile too; without a window nothing is
    // ever shown, so nothing is painted.
    if (!options.headless) {
        MenuArt::MakeAhead();
    }

    std::uint64_t seed = options.seed.value_or(std::random_device{}());
    engine::Log::Message("seed " + std::to_string(seed));
    engine::Random::InitState(seed);
    engine::Resources::SetRoot(folders.resources);
    // The fonts the last start's first frames drew with are loaded on other cores while the window opens;
    // headless runs, which leave nothing in the cache, load the ones they always draw with.
    engine::Font::LoadAheadFrom(options.headless ? std::string()
                                                 : (fs::path(folders.cache) / "first-fonts.txt").string(),
                                FirstFrameFonts(options.headless, options.width, options.height,
                                                options.fullscreen && !options.windowed));
    engine::Font::LoadLaterAheadFrom(
        options.headless ? std::string() : (fs::path(folders.cache) / "later-fonts.txt").string(),
        LaterScreenFonts(options.headless, options.width, options.height,
                         options.fullscreen && !options.windowed));
    engine::Log::Message("resources: " + folders.resources);
    engine::App::SetDevMode(options.dev);
    engine::App::SetHeadless(options.headless);
    Trace::SetEnabled(options.trace);
    HouseAds::fill = options.ads == "none"   ? engine::AdFill::None
                     : options.ads == "fail" ? engine::AdFill::Fail
                                             : engine::AdFill::Ready;
    engine::StoredSettings::Open((fs::path(folders.data) / "settings.sqlite").string());
    if (options.notifyTest) {
        std::string why;
        bool shown = engine::LocalNotifications::Show(
            LocalPushNotifications::ReturnReminder(engine::DateTime::NowUnixSeconds()), why);
        if (!shown) {
            std::cerr << "floppy-hoops: the reminder was not shown: " << why << "\n";
            engine::Log::Warning("the reminder was not shown: " + why);
        }
        engine::StoredSettings::Close();
        engine::Log::CloseFile();
        return shown ? 0 : 1;
    }
    if (options.noAnalytics) {
        engine::Log::Message("analytics: off (--no-analytics); nothing is written");
    } else {
        engine::Analytics::Open((fs::path(folders.state) / "analytics").string());
    }
    if (!options.link.empty()) {
        engine::DeepLinks::Receive(options.link);
    }
    engine::LinkHandOff linkHandOff;
    if (lock == engine::FolderLock::State::Held && linkHandOff.Listen(folders.data)) {
        engine::App::AddSubsystem(&linkHandOff);
    }
    RegisterScenes();
    // Physics lives from before the first scene loads until after the last object is gone. Without a window
    // the net, which only shows, hangs still.
    auto physics =
        std::make_unique<engine::PhysicsWorld>(engine::PhysicsSettings{.moveCloths = !options.headless});
    engine::App::AddSubsystem(physics.get());
    engine::AudioDevice::Open({.mute = options.mute || options.headless});

    std::signal(SIGINT, RequestQuit);
    std::signal(SIGTERM, RequestQuit);

    int status = 0;
    if (options.headless) {
        status = RunHeadless(options);
    } else {
        status = RunWindowed(options);
    }

    engine::App::Reset();
    engine::App::RemoveSubsystem(&linkHandOff);
    physics.reset();
    engine::LocalNotifications::Shutdown();
    engine::DeepLinks::Reset();
    engine::PushMessaging::Reset();
    engine::Analytics::Close();
    engine::AudioDevice::Close();
    engine::StoredSettings::Close();
    engine::Log::Message("stopped");
    engine::Log::CloseFile();
    return status;
}
