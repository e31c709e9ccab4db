/*
 * Delivers log lines to stderr, the log file and the live captures, and also holds the assertion
 * hook and the profiling totals, which report through the same log. Message, Warning and Error all
 * end in Log::Write, which serves the three destinations under one mutex. Colour tags pass through
 * RewriteTags, which either strips them or turns them into terminal sequences. The mutex is not
 * recursive, so code that holds it must not log.
 */
#include "engine/core/Log.h"
#include "engine/core/Assert.h"
#include "engine/core/Profile.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <unistd.h>

namespace engine {

namespace {

// The mutex guards every other field. The captures are not owned: each LogCapture adds and removes
// its own address.
struct LogState {
    std::mutex mutex;
    std::FILE* file = nullptr;
    bool quiet = false;
    // Decided once: whether stderr is a terminal that shows colours.
    std::optional<bool> colourTerminal;
    std::vector<LogCapture*> captures;
};

struct Rgb {
    int r, g, b;
};

// The colour names rich text knows.
std::optional<Rgb> NamedColour(std::string_view name) {
    // The transparent comparator lets find take a string_view without building a string. Matching
    // is case-sensitive, so "Red" is unknown.
    static const std::map<std::string, Rgb, std::less<>> names = {
        {"aqua", {0, 255, 255}},    {"black", {0, 0, 0}},           {"blue", {0, 0, 255}},
        {"brown", {165, 42, 42}},   {"cyan", {0, 255, 255}},        {"darkblue", {0, 0, 160}},
        {"fuchsia", {255, 0, 255}}, {"green", {0, 128, 0}},         {"grey", {128, 128, 128}},
        {"gray", {128, 128, 128}},  {"lightblue", {173, 216, 230}}, {"lime", {0, 255, 0}},
        {"magenta", {255, 0, 255}}, {"maroon", {128, 0, 0}},        {"navy", {0, 0, 128}},
        {"olive", {128, 128, 0}},   {"orange", {255, 165, 0}},      {"purple", {128, 0, 128}},
        {"red", {255, 0, 0}},       {"silver", {192, 192, 192}},    {"teal", {0, 128, 128}},
        {"white", {255, 255, 255}}, {"yellow", {255, 255, 0}},
    };
    if (auto found = names.find(name); found != names.end()) {
        return found->second;
    }
    // Accepts # with six or eight hex digits. Only the first six are read, so a trailing alpha
    // pair has no effect and is not checked.
    if (name.size() == 7 || name.size() == 9) {
        if (name[0] != '#') {
            return std::nullopt;
        }
        unsigned value = 0;
        auto [end, error] = std::from_chars(name.data() + 1, name.data() + 7, value, 16);
        // from_chars stops without an error at the first character that is not a hex digit, so the
        // end pointer must be checked too: "#12x456" parses 12 and is rejected here.
        if (error != std::errc() || end != name.data() + 7) {
            return std::nullopt;
        }
        // For "#ff8000" the shifts give 255, 128 and 0.
        return Rgb{static_cast<int>(value >> 16) & 0xff, static_cast<int>(value >> 8) & 0xff,
                   static_cast<int>(value) & 0xff};
    }
    return std::nullopt;
}

// The escape sequence sets a 24-bit foreground colour.
std::string Sgr(const Rgb& c) {
    return "\x1b[38;2;" + std::to_string(c.r) + ";" + std::to_string(c.g) + ";" + std::to_string(c.b) + "m";
}

// Rewrites the colour tags: `open` gives what an opening tag with a known colour becomes, `close` what a
// closing tag becomes, given the colour that is current again after it (none at the outside).
template <class Open, class Close> std::string RewriteTags(std::string_view text, Open open, Close close) {
    constexpr std::string_view OPEN = "<color=";
    constexpr std::string_view CLOSE = "</color>";
    std::string out;
    // Colours of the tags now open, innermost last. In
    // "<color=red>a<color=blue>b</color>c</color>" the first closing tag hands red to `close`, the
    // second hands it null.
    std::vector<Rgb> stack;
    std::size_t i = 0;
    while (i < text.size()) {
        // An opening tag with no '>' or an unknown colour falls through to the plain copy below
        // and stays in the text, as does a closing tag when nothing is open.
        if (text.compare(i, OPEN.size(), OPEN) == 0) {
            std::size_t end = text.find('>', i);
            if (end != std::string_view::npos) {
                if (std::optional<Rgb> colour =
                        NamedColour(text.substr(i + OPEN.size(), end - i - OPEN.size()))) {
                    stack.push_back(*colour);
                    out += open(*colour);
                    i = end + 1;
                    continue;
                }
            }
        } else if (text.compare(i, CLOSE.size(), CLOSE) == 0 && !stack.empty()) {
            stack.pop_back();
            out += close(stack.empty() ? nullptr : &stack.back());
            i += CLOSE.size();
            continue;
        }
        out += text[i++];
    }
    // One final close covers all tags left open, so their colour does not run into the following
    // output.
    if (!stack.empty()) {
        out += close(nullptr);
    }
    return out;
}

// Call with the log mutex held, since the first call stores the answer. Later changes to the
// environment have no effect. An empty NO_COLOR does not turn colours off.
bool ColourTerminal(LogState& s) {
    if (!s.colourTerminal) {
        const char* noColour = std::getenv("NO_COLOR");
        const char* term = std::getenv("TERM");
        s.colourTerminal = isatty(fileno(stderr)) == 1 && !(noColour && *noColour) &&
                           !(term && std::string_view(term) == "dumb");
    }
    return *s.colourTerminal;
}

std::string LocalTimestamp() {
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t seconds = system_clock::to_time_t(now);
    // Taken from the same `now` as the seconds, so the two parts of the timestamp belong together.
    auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[64];
    // tm_year counts from 1900 and tm_mon from 0.
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d.%03d ", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                  static_cast<int>(millis));
    return text;
}

// A function-local static is built on first use, so logging also works from the constructors of
// other static objects.
LogState& State() {
    static LogState state;
    return state;
}

const char* Prefix(LogLevel level) {
    switch (level) {
    case LogLevel::Warning:
        return "warning: ";
    case LogLevel::Error:
        return "error: ";
    case LogLevel::Message:
        break;
    }
    return "";
}

// Writes to stderr directly, so the failure shows even when the log is quiet.
void DefaultAssertHook(const char* condition, const char* message, const char* file, int line) {
    std::fprintf(stderr, "assertion failed: %s (%s) at %s:%d\n", condition, message, file, line);
    std::abort();
}

// Never null, because SetAssertHook swaps null for the default; AssertFailed calls it unchecked.
AssertHook assertHook = DefaultAssertHook;

struct ProfileTotals {
    std::mutex mutex;
    // For each scope name, the summed microseconds and the number of calls.
    std::map<std::string, std::pair<double, long>> totals;
};

ProfileTotals& Totals() {
    static ProfileTotals totals;
    return totals;
}

} // namespace

void SetAssertHook(AssertHook hook) {
    assertHook = hook ? hook : DefaultAssertHook;
}

// Logs before calling the hook, which may not return: the default one aborts. If a hook does
// return, so does this function, and the caller carries on past the failed condition.
void AssertFailed(const char* condition, const char* message, const char* file, int line) {
    Log::Error(std::string("assertion failed: ") + condition + " (" + message + ")");
    assertHook(condition, message, file, line);
}

ProfileScope::~ProfileScope() {
    // Read before taking the lock, so time spent waiting for other threads is not charged to the
    // scope.
    double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    ProfileTotals& t = Totals();
    std::lock_guard lock(t.mutex);
    // A name seen for the first time starts at zero time and zero calls.
    auto& entry = t.totals[name];
    entry.first += us;
    entry.second += 1;
}

// Takes the totals out under the lock and logs them after releasing it, so scopes ending on other
// threads do not wait for the output. The swap also starts a new period: 300 us over 3 calls is
// reported as 100 us, and the next report counts from zero.
void ProfileScope::Report() {
    ProfileTotals& t = Totals();
    std::map<std::string, std::pair<double, long>> totals;
    {
        std::lock_guard lock(t.mutex);
        totals.swap(t.totals);
    }
    for (const auto& [name, entry] : totals) {
        Log::Message("profile " + name + ": " + std::to_string(entry.first / std::max(1L, entry.second)) +
                     " us over " + std::to_string(entry.second) + " calls");
    }
}

void Log::Message(std::string_view text) {
    Write(LogLevel::Message, text);
}
void Log::Warning(std::string_view text) {
    Write(LogLevel::Warning, text);
}
void Log::Error(std::string_view text) {
    Write(LogLevel::Error, text);
}

void Log::Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    const char* prefix = Prefix(level);
    bool tagged = text.find("<color=") != std::string_view::npos;
    // The stripped form serves the file and a stderr without colours.
    std::string plain = tagged ? StripColorTags(text) : std::string(text);
    if (!s.quiet) {
        if (ColourTerminal(s)) {
            // The shade covers only the prefix; it is reset before the text, so colour tags start
            // from the terminal's normal colour. Plain messages have an empty shade and need no
            // reset.
            const char* shade = level == LogLevel::Error     ? "\x1b[1;31m"
                                : level == LogLevel::Warning ? "\x1b[1;33m"
                                                             : "";
            std::string coloured = tagged ? ColorTagsToTerminal(text) : std::string(text);
            std::fprintf(stderr, "%s%s%s%s\n", shade, prefix, *shade ? "\x1b[0m" : "", coloured.c_str());
        } else {
            std::fprintf(stderr, "%s%s\n", prefix, plain.c_str());
        }
    }
    if (s.file) {
        std::fprintf(s.file, "%s%s%s\n", LocalTimestamp().c_str(), prefix, plain.c_str());
        // Flushing after each line gets it out of the process's buffer, so an abort right
        // afterwards does not lose it.
        std::fflush(s.file);
    }
    // Captures get the text with its tags and without the prefix, even when stderr is quiet.
    for (LogCapture* capture : s.captures) {
        capture->lines.push_back({level, std::string(text)});
    }
}

std::string Log::StripColorTags(std::string_view text) {
    return RewriteTags(
        text, [](const Rgb&) { return std::string(); }, [](const Rgb*) { return std::string(); });
}

std::string Log::ColorTagsToTerminal(std::string_view text) {
    return RewriteTags(
        text, [](const Rgb& colour) { return Sgr(colour); },
        [](const Rgb* outer) { return outer ? Sgr(*outer) : std::string("\x1b[0m"); });
}

// The new file is opened first, so a failure leaves the current one in use. The error is logged
// before the lock is taken; logging under it would deadlock, as Write takes the same mutex.
bool Log::OpenFile(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "a");
    if (!file) {
        Error("cannot open the log file " + path + "; logging to stderr only");
        return false;
    }
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    if (s.file) {
        std::fclose(s.file);
    }
    s.file = file;
    return true;
}

void Log::CloseFile() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    if (s.file) {
        std::fclose(s.file);
        // Write tests this pointer, so it must not keep the closed file.
        s.file = nullptr;
    }
}

void Log::SetQuiet(bool quiet) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.quiet = quiet;
}

// Registers this object's address, so it must stay in place while it lives. Several captures may
// be active at once, and each receives every line.
LogCapture::LogCapture() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.captures.push_back(this);
}

// Runs before `lines` is destroyed, and waits for a Write in progress, so no line is added to a
// dead capture.
LogCapture::~LogCapture() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.captures.erase(std::remove(s.captures.begin(), s.captures.end(), this), s.captures.end());
}

bool LogCapture::Contains(std::string_view text) const {
    return Count(text) > 0;
}

// Counts lines, not occurrences: a line holding `text` twice counts once. An empty `text` matches
// every line.
int LogCapture::Count(std::string_view text) const {
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const LogEntry& e) {
        return e.text.find(text) != std::string::npos;
    }));
}

} // namespace engine
