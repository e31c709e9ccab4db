#pragma once

#include <string>

/// What a run of the game's program printed and how it ended.
struct ProgramRun {
    /// The exit status, or -1 when the program could not be started or was killed.
    int status = -1;
    std::string output;
};

enum class ProgramOutput { OutputAndLog, OutputOnly };

/// Runs build/floppy-hoops with these arguments. The log goes to standard error, so OutputOnly leaves it
/// out. `environment` is put in front of the command, e.g. "env -u DISPLAY".
ProgramRun RunGameProgram(const std::string& arguments, ProgramOutput capture = ProgramOutput::OutputAndLog,
                          const std::string& environment = "");

/// A fresh empty folder under the temporary folder, removed with everything in it when this goes.
class TempFolder {
public:
    explicit TempFolder(const std::string& prefix = "floppy");
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return folder; }

private:
    std::string folder;
};
