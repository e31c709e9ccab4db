#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

/// One line on standard output per gameplay event or screen change, for tools and tests:
/// "trace t=12.34 basket side=player". Off unless the program asks for it; it changes nothing in play.
class Trace {
public:
    using Field = std::pair<std::string_view, std::string>;

    static void SetEnabled(bool enabled);
    static bool IsEnabled();
    /// Play starts at the end of a match's start countdown; times count from the latest start, or from
    /// launch before the first one.
    static void MarkPlayStarted();
    /// Seconds since play started, as the trace prints them.
    static double Now();
    /// Writes "trace t=<seconds> <event> key=value ..." when tracing is on.
    static void Event(std::string_view event, std::initializer_list<Field> fields = {});
    /// Writes "trace t=<seconds> <text>" when tracing is on, for lines with their own shape.
    static void Line(std::string_view text);
};
