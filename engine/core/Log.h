#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Message, Warning, Error };

struct LogEntry {
    LogLevel level;
    std::string text;
};

/// The game's log: every line goes to stderr, to the log file once one is open, and to active captures.
/// The file's lines start with the local date and time; rich-text colour tags in a line
/// ("<color=yellow>ResetTournament</color>") become colours on a terminal and are left out of the file
/// and of a stderr that is not a terminal (or when NO_COLOR is set). Captures keep the text as logged.
class Log {
public:
    static void Message(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    /// Appends to this file from now on; returns false (and logs why) when it cannot be opened.
    static bool OpenFile(const std::string& path);
    static void CloseFile();
    /// Silences stderr (the file and captures still receive every line).
    static void SetQuiet(bool quiet);

    /// The text without its colour tags.
    static std::string StripColorTags(std::string_view text);
    /// The text with its colour tags as terminal colour sequences; a tag that names no colour is kept.
    static std::string ColorTagsToTerminal(std::string_view text);
};

/// Records every line logged while it lives; tests read `entries`.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogEntry>& entries() const { return lines; }
    bool Contains(std::string_view text) const;
    /// How many lines contain `text`.
    int Count(std::string_view text) const;
    void Clear() { lines.clear(); }

private:
    friend class Log;
    std::vector<LogEntry> lines;
};

} // namespace engine
