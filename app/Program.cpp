#include "app/Program.h"

#include "content/Scenes.h"
#include "content/sounds/GameSounds.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/StoredSettings.h"
#include "engine/core/Time.h"

#include <CLI/CLI.hpp>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <random>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr const char* VERSION_TEXT = "Floppy Hoops " FLOPPY_VERSION;

void RequestQuit(int) { engine::App::Quit(); }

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

void AddOptions(CLI::App& cli, ProgramOptions& o, std::string& size) {
    cli.add_flag("--windowed", o.windowed, "Play in a window (the default)");
    cli.add_flag("--fullscreen", o.fullscreen, "Play full screen");
    cli.add_option("--size", size, "Window size, WxH (default 540x960)");
    cli.add_option("--data-dir", o.dataDir, "Keep settings, the log and analytics under DIR");
    cli.add_option("--resources", o.resourcesDir, "Read game resources from DIR");
    cli.add_option("--seed", o.seed, "Seed for the random numbers, so a game can be replayed");
    cli.add_flag("--dev", o.dev, "Developer mode: ads complete at once, debug keys");
    cli.add_flag("--mute", o.mute, "No sound device");
    cli.add_flag("--no-analytics", o.noAnalytics, "Write no analytics");
    cli.add_option("--link", o.link, "Open the game with this deep link");
    cli.add_flag("--headless", o.headless, "No window and no drawing; a fixed frame time of 1/60 s");
    cli.add_option("--frames", o.frames, "Quit after N frames")->check(CLI::NonNegativeNumber);
    cli.add_option("--screenshot", o.screenshot, "Write the last frame to FILE (PNG)");
    cli.add_option("--export-sounds", o.exportSounds, "Write every sound and both music tracks as WAV files into DIR");
}

bool ParseSize(const std::string& text, int& width, int& height) {
    auto x = text.find('x');
    if (x == std::string::npos) {
        return false;
    }
    try {
        std::size_t used = 0;
        width = std::stoi(text.substr(0, x), &used);
        if (used != x) {
            return false;
        }
        std::string rest = text.substr(x + 1);
        height = std::stoi(rest, &used);
        return used == rest.size() && width >= 90 && height >= 160 && width <= 16384 && height <= 16384;
    } catch (const std::exception&) {
        return false;
    }
}

int RunHeadless(const ProgramOptions& options) {
    engine::SceneManager::LoadScene("Boot");
    for (int frame = 0; options.frames < 0 || frame < options.frames; ++frame) {
        engine::App::Tick(engine::Time::FIXED_DELTA_TIME);
        if (engine::App::quitRequested()) {
            break;
        }
    }
    return 0;
}

} // namespace

ProgramFolders ResolveFolders(const ProgramOptions& options, const std::string& executableFolder) {
    ProgramFolders folders;
    if (!options.dataDir.empty()) {
        folders.data = options.dataDir;
        folders.state = options.dataDir;
    } else {
        folders.data = XdgFolder("XDG_DATA_HOME", ".local/share");
        folders.state = XdgFolder("XDG_STATE_HOME", ".local/state");
    }
    folders.resources =
        options.resourcesDir.empty() ? engine::Resources::FindDefaultRoot(executableFolder) : options.resourcesDir;
    return folders;
}

int RunProgram(int argc, char** argv) {
    ProgramOptions options;
    std::string size;
    bool version = false;
    CLI::App cli{"Floppy Hoops: ragdoll basketball. Tap left or right (A/D, arrows) to jump.", "floppy-hoops"};
    cli.add_flag("--version", version, "Print the version and exit");
    AddOptions(cli, options, size);
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& help) {
        return cli.exit(help);
    } catch (const CLI::ParseError& error) {
        std::cerr << "floppy-hoops: " << error.what() << "\nRun with --help to see the options.\n";
        return 2;
    }
    if (version) {
        std::cout << VERSION_TEXT << "\n";
        return 0;
    }
    if (!size.empty() && !ParseSize(size, options.width, options.height)) {
        std::cerr << "floppy-hoops: --size wants WxH, for example 540x960, not " << size
                  << "\nRun with --help to see the options.\n";
        return 2;
    }

    if (!options.exportSounds.empty()) {
        return ExportSounds(options.exportSounds) ? 0 : 1;
    }

    ProgramFolders folders = ResolveFolders(options, ExecutableFolder(argv[0]));
    std::error_code error;
    for (const std::string& folder : {folders.data, folders.state}) {
        fs::create_directories(folder, error);
        if (error) {
            std::cerr << "floppy-hoops: cannot create the folder " << folder << ": " << error.message() << "\n";
        }
    }
    engine::Log::OpenFile((fs::path(folders.state) / "floppy-hoops.log").string());
    engine::Log::Message(std::string(VERSION_TEXT) + " starting");

    std::uint64_t seed = options.seed.value_or(std::random_device{}());
    engine::Log::Message("seed " + std::to_string(seed));
    engine::Random::InitState(seed);
    engine::Resources::SetRoot(folders.resources);
    engine::App::SetDevMode(options.dev);
    engine::App::SetHeadless(options.headless);
    engine::StoredSettings::Open((fs::path(folders.data) / "settings.sqlite").string());
    RegisterScenes();
    engine::AudioDevice::Open({.mute = options.mute});

    std::signal(SIGINT, RequestQuit);
    std::signal(SIGTERM, RequestQuit);

    int status = 0;
    if (options.headless) {
        status = RunHeadless(options);
    } else {
        std::cerr << "floppy-hoops: the window is not available in this build yet; run with --headless\n";
        status = 1;
    }

    engine::App::Reset();
    engine::AudioDevice::Close();
    engine::StoredSettings::Close();
    engine::Log::Message("stopped");
    engine::Log::CloseFile();
    return status;
}
