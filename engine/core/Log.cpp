#include "engine/core/Log.h"
#include "engine/core/Assert.h"
#include "engine/core/Profile.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>

namespace engine {

namespace {

struct LogState {
    std::mutex mutex;
    std::FILE* file = nullptr;
    bool quiet = false;
    std::vector<LogCapture*> captures;
};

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

void DefaultAssertHook(const char* condition, const char* message, const char* file, int line) {
    std::fprintf(stderr, "assertion failed: %s (%s) at %s:%d\n", condition, message, file, line);
    std::abort();
}

AssertHook assertHook = DefaultAssertHook;

struct ProfileTotals {
    std::mutex mutex;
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

void AssertFailed(const char* condition, const char* message, const char* file, int line) {
    Log::Error(std::string("assertion failed: ") + condition + " (" + message + ")");
    assertHook(condition, message, file, line);
}

ProfileScope::~ProfileScope() {
    double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    ProfileTotals& t = Totals();
    std::lock_guard lock(t.mutex);
    auto& entry = t.totals[name];
    entry.first += us;
    entry.second += 1;
}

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
    if (!s.quiet) {
        std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(text.size()), text.data());
    }
    if (s.file) {
        std::fprintf(s.file, "%s%.*s\n", prefix, static_cast<int>(text.size()), text.data());
        std::fflush(s.file);
    }
    for (LogCapture* capture : s.captures) {
        capture->lines.push_back({level, std::string(text)});
    }
}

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
        s.file = nullptr;
    }
}

void Log::SetQuiet(bool quiet) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.quiet = quiet;
}

LogCapture::LogCapture() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.captures.push_back(this);
}

LogCapture::~LogCapture() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.captures.erase(std::remove(s.captures.begin(), s.captures.end(), this), s.captures.end());
}

bool LogCapture::Contains(std::string_view text) const {
    return Count(text) > 0;
}

int LogCapture::Count(std::string_view text) const {
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const LogEntry& e) {
        return e.text.find(text) != std::string::npos;
    }));
}

} // namespace engine
