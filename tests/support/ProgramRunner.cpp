/*
 * Runs a program through the shell and gathers its output in one string, and ties a temporary
 * folder to an object's lifetime. A run blocks until the program has ended.
 */
#include "tests/support/ProgramRunner.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sys/wait.h>

ProgramRun RunGameProgram(const std::string& arguments, ProgramOutput capture,
                          const std::string& environment) {
    std::string command = environment + " " + FLOPPY_BINARY_DIR + "/floppy-hoops " + arguments +
                          (capture == ProgramOutput::OutputOnly ? " 2>/dev/null" : " 2>&1");
    ProgramRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        return run;
    }
    std::array<char, 4096> buffer{};
    while (fgets(buffer.data(), buffer.size(), pipe)) {
        run.output += buffer.data();
    }
    // The output is read to its end first, so the program cannot stall on a full pipe.
    int raw = pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

TempFolder::TempFolder(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    // mkdtemp replaces the X's in place. On failure `folder` stays empty and the destructor
    // removes nothing.
    if (mkdtemp(pattern.data())) {
        folder = pattern;
    }
}

TempFolder::~TempFolder() {
    std::error_code error;
    if (!folder.empty()) {
        std::filesystem::remove_all(folder, error);
    }
}
