/*
 * Turns argv into a ProgramCommandLine by way of CLI11. ParseProgramOptions has AddOptions bind
 * each option to a field, lets CLI11 parse and range-check the text, then handles what needs the
 * whole line: the version, the window size and the bare link. The size and the link go into local
 * strings first, because they are checked by hand after the parse. CLI11 reports help and errors
 * by throwing, and both are caught here and turned into an exit status with text, so the caller
 * sees one kind of result.
 */
#include "app/ProgramOptions.h"

#include <CLI/CLI.hpp>

#include <cmath>
#include <exception>
#include <sstream>
#include <string>

namespace {

// FLOPPY_VERSION has to be a string literal, since it is joined to the name by literal
// concatenation.
constexpr const char* VERSION_TEXT = "Floppy Hoops " FLOPPY_VERSION;
// The numbers are written out by hand, so the 2 has to change together with
// BAD_COMMAND_LINE_STATUS.
constexpr const char* HELP_FOOTER =
    "Exit status: 0 after a good run, 1 when the game cannot run here, 2 for a bad command line, 3 when "
    "another running game holds the data folder. One game runs per data folder: a second start on a folder "
    "in use is refused and the running game's progress is left untouched.";
// The game's own link scheme, registered by its desktop file.
constexpr const char* LINK_SCHEME = "floppyhoops:";

// CLI11's PositiveNumber lets "nan" through, since no comparison holds for it; a length of time must be a
// number. Its description is empty, so the help reads as before.
CLI::Validator NotANumberRefused() {
    return CLI::Validator(
        [](std::string& text) {
            double value = 0.0;
            // Text that is no number at all passes here; turning it down is left to the other
            // check and the conversion.
            if (CLI::detail::lexical_cast(text, value) && std::isnan(value)) {
                return "Value " + text + " is not a number";
            }
            // An empty string tells CLI11 the value is accepted. It is spelled std::string()
            // because both returns of the lambda must have the same type.
            return std::string();
        },
        "");
}

// CLI11 keeps references to these variables and fills them during parse, so o, size and schemeLink
// must outlive that call. An option that isn't given leaves its variable alone, which is how the
// defaults in ProgramOptions survive.
void AddOptions(CLI::App& cli, ProgramOptions& o, std::string& size, std::string& schemeLink) {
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
    cli.add_option("address", schemeLink, "A floppyhoops: link to open the game with (as --link)");
    cli.add_flag("--notify-test", o.notifyTest,
                 "Show the return reminder through the desktop's notifications at once, then quit");
    cli.add_flag("--headless", o.headless, "No window and no drawing; a fixed frame time of 1/60 s");
    // Checks run on given text only, so the default of -1 stands although -1 can't be typed; the
    // same goes for --city and --round.
    cli.add_option("--frames", o.frames, "Quit after N frames")->check(CLI::NonNegativeNumber);
    cli.add_option("--screenshot", o.screenshot, "Write the last frame to FILE (PNG)");
    cli.add_option("--scene", o.scene, "Developer option: start in the scene NAME (for example RenderTest)");
    cli.add_flag("--match", o.match, "Start a match at once, skipping the menus");
    cli.add_flag("--autoplay", o.autoplay, "Let the computer play the user's side too (tools and tests)");
    cli.add_flag("--ai-still", o.aiStill, "Developer switch: the AI opponent never jumps");
    cli.add_flag("--trace", o.trace,
                 "Print a line per gameplay event and screen change: trace t=SECONDS EVENT ...");
    cli.add_flag("--frame-stats", o.frameStats,
                 "Print when the first playable frame is drawn, and frame times at exit: mean, p50, p99, "
                 "worst, frames over the 60 Hz budget");
    cli.add_option(
           "--city", o.city,
           "Play in city N of the tour (0-9), its look and its modifiers, without changing the stored "
           "progress")
        ->check(CLI::Range(0, 9));
    cli.add_option("--round", o.round, "Play round N of the tournament (1-3; 3 is the final)")
        ->check(CLI::Range(1, 3));
    cli.add_option("--ads", o.ads, "How the local ad service fills requests: ready (default), none or fail")
        ->check(CLI::IsMember({"ready", "none", "fail"}));
    // The default 0, meaning no limit, is refused when typed; leaving the option out is the way to
    // get it.
    cli.add_option("--tournaments", o.tournaments,
                   "With --autoplay: play N whole tournaments through every screen, then quit")
        ->check(CLI::PositiveNumber);
    cli.add_option("--monkey", o.monkey,
                   "Play at random for SECONDS of game time, checking the game's rules every frame; exit "
                   "status 1 when one broke")
        ->check(CLI::PositiveNumber)
        ->check(NotANumberRefused());
    cli.add_option("--shots", o.shots, "Write a picture of every screen into DIR each time one has come in");
    cli.add_option("--export-sounds", o.exportSounds,
                   "Write every sound and both music tracks as WAV files into DIR");
}

// Splits at the first 'x' and needs both halves to be whole numbers, from 90x160 up to
// 16384x16384. width and height may already be overwritten when this returns false, so the caller
// must drop them then.
bool ParseSize(const std::string& text, int& width, int& height) {
    auto x = text.find('x');
    if (x == std::string::npos) {
        return false;
    }
    try {
        std::size_t used = 0;
        width = std::stoi(text.substr(0, x), &used);
        // stoi stops quietly at the first character it can't use, so the count shows leftovers:
        // "54ax960" has used 2 but x at 3, and is refused.
        if (used != x) {
            return false;
        }
        std::string rest = text.substr(x + 1);
        height = std::stoi(rest, &used);
        return used == rest.size() && width >= 90 && height >= 160 && width <= 16384 && height <= 16384;
    } catch (const std::exception&) {
        // stoi throws on an empty half, as in "540x", and on a number too big for int.
        return false;
    }
}

// Starts from a fresh result, so none of the options read so far reach the caller.
ProgramCommandLine BadCommandLine(const std::string& why) {
    ProgramCommandLine result;
    result.exitStatus = BAD_COMMAND_LINE_STATUS;
    result.error = "floppy-hoops: " + why + "\nRun with --help to see the options.\n";
    return result;
}

} // namespace

ProgramCommandLine ParseProgramOptions(int argc, const char* const* argv) {
    ProgramCommandLine result;
    ProgramOptions& options = result.options;
    std::string size;
    std::string schemeLink;
    bool version = false;
    CLI::App cli{"Floppy Hoops: ragdoll basketball. Tap left or right (A/D, arrows) to jump.",
                 "floppy-hoops"};
    cli.add_flag("--version", version, "Print the version and exit");
    AddOptions(cli, options, size, schemeLink);
    cli.footer(HELP_FOOTER);
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& help) {
        // CLI11's exit would print to the standard streams; these collect the text instead.
        std::ostringstream output;
        std::ostringstream error;
        result.exitStatus = cli.exit(help, output, error);
        result.output = output.str();
        result.error = error.str();
        return result;
    } catch (const CLI::ParseError& error) {
        // CallForHelp is itself a ParseError, so this handler must come second or --help would end
        // as a bad command line.
        return BadCommandLine(error.what());
    }
    // Reached only after a good parse: --version with --city 12 is still an error, while a
    // malformed --size is not looked at.
    if (version) {
        result.exitStatus = 0;
        result.output = std::string(VERSION_TEXT) + "\n";
        return result;
    }
    if (!size.empty() && !ParseSize(size, options.width, options.height)) {
        return BadCommandLine("--size wants WxH, for example 540x960, not " + size);
    }
    // The positional takes any stray word, so a mistyped option without dashes lands here. "play"
    // lacks the scheme at position 0 and is refused; "floppyhoops:x" is taken, unless --link
    // already gave a link.
    if (!schemeLink.empty()) {
        if (schemeLink.rfind(LINK_SCHEME, 0) != 0 || !options.link.empty()) {
            return BadCommandLine(schemeLink + " is not an option" +
                                  (options.link.empty() ? "" : " (a link is already given with --link)"));
        }
        options.link = schemeLink;
    }
    return result;
}
