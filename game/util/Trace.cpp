/*
 * Prints gameplay events to standard output, stamped with the seconds since play started. Event
 * joins its fields into one text and hands it to Line, which adds the time; both write nothing
 * while tracing is off.
 */
#include "game/util/Trace.h"

#include "engine/core/Time.h"

#include <cstdio>
#include <iostream>

namespace {
bool enabled = false;
double playStartedAt = 0.0;
} // namespace

void Trace::SetEnabled(bool on) {
    enabled = on;
    // Drops an earlier start, so times count from launch until the next MarkPlayStarted.
    playStartedAt = 0.0;
}

bool Trace::IsEnabled() {
    return enabled;
}

void Trace::MarkPlayStarted() {
    playStartedAt = engine::Time::time();
}

double Trace::Now() {
    return engine::Time::time() - playStartedAt;
}

void Trace::Event(std::string_view event, std::initializer_list<Field> fields) {
    if (!enabled) {
        return;
    }
    std::string text(event);
    for (const Field& field : fields) {
        text += ' ';
        text += field.first;
        text += '=';
        text += field.second;
    }
    Line(text);
}

void Trace::Line(std::string_view text) {
    if (!enabled) {
        return;
    }
    char time[32];
    std::snprintf(time, sizeof time, "%.2f", Now());
    // Flushed per line, so a tool reading the pipe sees each event as it happens.
    std::cout << "trace t=" << time << ' ' << text << std::endl;
}
