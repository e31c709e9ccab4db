#pragma once

#include <cstdint>
#include <optional>
#include <string>

/// What the command line asked for.
struct ProgramOptions {
    bool windowed = false;
    bool fullscreen = false;
    int width = 540;
    int height = 960;
    std::string dataDir;
    std::string resourcesDir;
    std::optional<std::uint64_t> seed;
    bool dev = false;
    bool mute = false;
    bool noAnalytics = false;
    /// A deep link to open the game with (--link, or a floppyhoops: address given on its own, as the
    /// desktop file passes it).
    std::string link;
    /// Show the return reminder through the desktop's notification service at once, then quit.
    bool notifyTest = false;
    bool headless = false;
    int frames = -1;
    std::string screenshot;
    /// Developer option: the scene to start in instead of the default.
    std::string scene;
    /// Start a match at launch, skipping the menus.
    bool match = false;
    /// Play the user's side by the AI's rule (tools and tests).
    bool autoplay = false;
    /// Developer switch: the AI opponent never jumps.
    bool aiStill = false;
    /// Print a line per gameplay event and screen change on standard output.
    bool trace = false;
    /// Print frame-time statistics at exit.
    bool frameStats = false;
    /// Developer options: play in this city of the tour (0 to 9) and this round of the tournament (1 to 3);
    /// -1 keeps what the stored progress says.
    int city = -1;
    int round = -1;
    /// How the local ad service fills requests: "ready", "none" or "fail".
    std::string ads = "ready";
    /// With autoplay: whole tournaments to play through the screens before quitting (0: no limit).
    int tournaments = 0;
    /// Seconds of random play with the game's rules checked every frame (0: none).
    double monkey = 0.0;
    /// A folder for a picture of every screen as it comes in.
    std::string shots;
    /// Developer tool: write every sound effect and both music tracks as WAV files into this folder, then
    /// quit.
    std::string exportSounds;
};

/// The exit status for a command line the program cannot run with.
constexpr int BAD_COMMAND_LINE_STATUS = 2;

/// What a command line comes to: the options to run with, or a status to stop with at once.
struct ProgramCommandLine {
    ProgramOptions options;
    /// Set when the program stops before running: 0 after --help or --version, BAD_COMMAND_LINE_STATUS
    /// for a command line it cannot run with.
    std::optional<int> exitStatus;
    /// For standard output: the help or the version.
    std::string output;
    /// For standard error: what was wrong with the command line and where to look.
    std::string error;
};

/// Reads a command line as main() gets it (argc at least 1, argv[0] the program's name). Reads and
/// writes nothing else: no window, no file, no store, nothing printed; the caller prints and stops.
ProgramCommandLine ParseProgramOptions(int argc, const char* const* argv);
