/*
 * Turns events into single lines of JSON and hands them to one of two background file writers. The
 * writers live in one static pair that Open fills and Close empties; a send finds its writer
 * there, or returns at once when the slot is null. A send builds the text of the parameters first,
 * then wraps it with the time and the event name, and the writer's queue takes the finished line.
 */
#include "engine/platform/Analytics.h"
#include "engine/platform/JsonLinesFile.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <memory>
#include <type_traits>

namespace engine {

namespace {

// Both pointers are null until Open and again after Close, and that null is what makes the sends
// do nothing.
struct Sinks {
    std::unique_ptr<JsonLinesFile> engineFile;
    std::unique_ptr<JsonLinesFile> serviceFile;
};

Sinks& State() {
    static Sinks sinks;
    return sinks;
}

// UTC in ISO 8601 form. Both the seconds and the milliseconds come from one reading of the clock.
// The calendar fields need shifting, since tm_year counts from 1900 and tm_mon from 0: 126 and 11
// print as 2026-12.
std::string Timestamp() {
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t seconds = system_clock::to_time_t(now);
    auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[96];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(millis));
    return text;
}

// Writes the shortest text that reads back as the same value of type T, whatever the locale. T
// matters: the float 0.1 gives 0.1, while the same value widened to double would give
// 0.10000000149011612. JSON has no literal for infinity or NaN, so these become null.
template <class T> std::string Number(T value) {
    if (!std::isfinite(value)) {
        return "null";
    }
    char text[32];
    auto result = std::to_chars(text, text + sizeof text, value);
    // to_chars writes no terminating zero, so the string is cut at the end pointer it returns.
    return std::string(text, result.ptr);
}

// `params` must already be JSON members joined by commas, without the outer braces; empty text
// gives an empty object. The line break is left to the file writer.
std::string Line(const std::string& name, const std::string& params) {
    return "{\"time\":\"" + Timestamp() + "\",\"event\":" + Analytics::JsonString(name) + ",\"params\":{" +
           params + "}}";
}

} // namespace

std::string Analytics::JsonString(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                out += escaped;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    out += '"';
    return out;
}

void Analytics::Open(const std::string& folder, std::uintmax_t sizeLimit) {
    // Destroying the old writers first makes them finish and close their files before new ones may
    // open the same paths.
    Close();
    JsonLinesFile::Settings settings;
    settings.sizeLimit = sizeLimit;
    std::filesystem::path base(folder);
    State().engineFile = std::make_unique<JsonLinesFile>((base / "engine.jsonl").string(), settings);
    State().serviceFile = std::make_unique<JsonLinesFile>((base / "service.jsonl").string(), settings);
}

// Destroying a writer drains its queue and joins its thread, so this can wait for the disk.
void Analytics::Close() {
    State().engineFile.reset();
    State().serviceFile.reset();
}

bool Analytics::isOpen() {
    return State().engineFile != nullptr;
}

void Analytics::Flush() {
    if (State().engineFile) {
        State().engineFile->Flush();
    }
    if (State().serviceFile) {
        State().serviceFile->Flush();
    }
}

void Analytics::SendEngineEvent(const std::string& name, const AnalyticsDictionary& dictionary) {
    if (!State().engineFile) {
        return;
    }
    std::string params;
    for (const auto& [key, value] : dictionary) {
        // A key adds at least its two quotes, so the text is empty only before the first entry,
        // and no comma leads or trails.
        if (!params.empty()) {
            params += ',';
        }
        params += JsonString(key) + ':';
        std::visit(
            [&params](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, std::string>) {
                    params += JsonString(v);
                } else if constexpr (std::is_same_v<T, bool>) {
                    // A bool needs its own branch: std::to_string would promote it to int and
                    // write 1 or 0.
                    params += v ? "true" : "false";
                } else if constexpr (std::is_floating_point_v<T>) {
                    params += Number(v);
                } else {
                    params += std::to_string(v);
                }
            },
            value);
    }
    State().engineFile->Append(Line(name, params));
}

void Analytics::SendServiceEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) {
    if (!State().serviceFile) {
        return;
    }
    std::string params;
    for (const AnalyticsParameter& parameter : parameters) {
        if (!params.empty()) {
            params += ',';
        }
        params += JsonString(parameter.name) + ':';
        switch (parameter.kind) {
        case AnalyticsParameter::Kind::Integer:
            params += std::to_string(parameter.integer);
            break;
        case AnalyticsParameter::Kind::Float:
            params += Number(parameter.number);
            break;
        case AnalyticsParameter::Kind::String:
            params += JsonString(parameter.text);
            break;
        }
    }
    State().serviceFile->Append(Line(name, params));
}

} // namespace engine
