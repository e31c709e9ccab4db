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

/// Data and state folders resolved from the options and the environment.
struct ProgramFolders {
    std::string data;
    std::string state;
    /// What can be made again (the synthesised sounds): $XDG_CACHE_HOME/floppy-hoops, or DIR/cache.
    std::string cache;
    std::string resources;
};

/// Parses the command line, sets up folders, the log, the store and the scenes, and runs the frame loop.
/// Returns the process exit status: 0 for a good run, 1 when the game cannot run here, 2 for a bad
/// command line, 3 when another running game holds the data folder.
int RunProgram(int argc, char** argv);

/// The data and state folders for these options and environment: XDG folders, or both under --data-dir.
ProgramFolders ResolveFolders(const ProgramOptions& options, const std::string& executableFolder);

/// Puts the live tour at city `city` (0 to 9; -1 leaves it) and the live tournament just before round
/// `round` (1 to 3; -1 leaves it), the earlier rounds counted as won. The tour changes in memory only, so
/// the stored progress stays; the tournament records the next match as usual. The match controller's
/// Init must run afterwards. True when something changed.
bool PlayInCityAndRound(int city, int round);
