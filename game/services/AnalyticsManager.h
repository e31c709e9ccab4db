#pragma once

#include "engine/core/Component.h"

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

/// A parameter value of an analytics event.
using AnalyticsValue = std::variant<std::int32_t, std::int64_t, float, double, std::string>;
/// An event's parameters by name, in the order they were given.
using AnalyticsEventData = std::vector<std::pair<std::string, AnalyticsValue>>;

/// Reports the game's events. Lives on the services object, which survives scene loads.
class AnalyticsManager : public engine::Component {
public:
    /// The first analytics manager that woke.
    static AnalyticsManager* instance;

    std::string lastEventLogged;
    AnalyticsEventData lastEventData;

    void Awake() override;
    void OnDestroy() override;

    /// Reports one event through the running analytics manager, which remembers it as the last event and
    /// writes it to the log. Without one (a scene built on its own) the event only goes to the log.
    static void LogCustomEvent(const std::string& eventName, const AnalyticsEventData& eventData = {});

    /// "name key=value key=value", as the log shows an event.
    static std::string Describe(const std::string& eventName, const AnalyticsEventData& eventData);
};
