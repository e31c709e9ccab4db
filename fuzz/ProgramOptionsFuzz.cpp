// Reads any argument vector as the program's command line (the input's NUL bytes split the arguments): no
// crash and no exception, a clear error and status 2 for what cannot run, and every option that runs
// within its range.
#include "app/ProgramOptions.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

bool EndsWith(const std::string& text, std::string_view end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// What a command line that runs may ask for: the ranges the help promises.
bool WithinRange(const ProgramOptions& options) {
    return options.width >= 90 && options.width <= 16384 && options.height >= 160 &&
           options.height <= 16384 && options.frames >= -1 && (options.city == -1 || options.city >= 0) &&
           options.city <= 9 && (options.round == -1 || options.round >= 1) && options.round <= 3 &&
           (options.ads == "ready" || options.ads == "none" || options.ads == "fail") &&
           options.tournaments >= 0 &&
           (options.monkey == 0.0 || (std::isfinite(options.monkey) && options.monkey > 0.0));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> arguments{"floppy-hoops"};
    std::string_view input(reinterpret_cast<const char*>(data), size);
    while (!input.empty()) {
        std::size_t end = input.find('\0');
        arguments.emplace_back(input.substr(0, end));
        input = end == std::string_view::npos ? std::string_view() : input.substr(end + 1);
    }
    std::vector<const char*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(argument.c_str());
    }
    argv.push_back(nullptr);

    ProgramCommandLine commandLine = ParseProgramOptions(static_cast<int>(arguments.size()), argv.data());
    if (!commandLine.exitStatus) {
        // A command line that runs prints nothing before the game does, and asks for nothing out of range.
        if (!commandLine.output.empty() || !commandLine.error.empty() || !WithinRange(commandLine.options)) {
            std::abort();
        }
    } else if (*commandLine.exitStatus == 0) {
        // --help or --version: something to read on standard output, no error.
        if (commandLine.output.empty() || !commandLine.error.empty()) {
            std::abort();
        }
    } else if (*commandLine.exitStatus == BAD_COMMAND_LINE_STATUS) {
        if (!commandLine.output.empty() ||
            !EndsWith(commandLine.error, "Run with --help to see the options.\n")) {
            std::abort();
        }
    } else {
        std::abort();
    }
    return 0;
}
