#pragma once

#include "app/ProgramOptions.h"

#include <string>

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
