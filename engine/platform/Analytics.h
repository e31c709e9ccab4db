#pragma once

// The two analytics sinks a phone build would hand to their SDKs: the engine's own analytics, which takes
// an event's raw dictionary, and the analytics service, which takes a typed parameter list. On the desktop
// both write JSON lines under the state folder, <folder>/engine.jsonl and <folder>/service.jsonl:
//   {"time":"2026-12-23T19:30:00.125Z","event":"Round1_Won","params":{}}
// Nothing leaves the machine. Until Open is called (or after Close) events go nowhere.

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

/// One value of an event's dictionary. A bool is neither a number nor a string: the engine's analytics
/// keeps it, the analytics service has no parameter for it.
using AnalyticsValue = std::variant<std::int32_t, std::int64_t, float, double, std::string, bool>;
/// An event's dictionary, in the order its entries were given.
using AnalyticsDictionary = std::vector<std::pair<std::string, AnalyticsValue>>;

/// One parameter of the analytics service.
struct AnalyticsParameter {
    enum class Kind { Integer, Float, String };
    std::string name;
    Kind kind = Kind::Integer;
    std::int64_t integer = 0;
    double number = 0.0;
    std::string text;
};

class Analytics {
public:
    /// Starts both sinks writing into this folder. The size limit is per file, in bytes.
    static void Open(const std::string& folder, std::uintmax_t sizeLimit = 4 * 1024 * 1024);
    /// Writes what is queued and stops both sinks.
    static void Close();
    static bool isOpen();
    /// Waits until both sinks have written every event sent so far.
    static void Flush();

    /// The engine's own analytics: the name and the unchanged dictionary.
    static void SendEngineEvent(const std::string& name, const AnalyticsDictionary& dictionary);
    /// The analytics service: the name and its parameter list.
    static void SendServiceEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters);

    /// `text` as a JSON string literal, quotes included.
    static std::string JsonString(const std::string& text);
};

} // namespace engine
