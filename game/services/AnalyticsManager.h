#pragma once

#include "engine/core/Component.h"
#include "engine/platform/Analytics.h"

#include <string>

/// A parameter value of an analytics event: the game sends 32-bit integers and strings.
using AnalyticsValue = engine::AnalyticsValue;
/// An event's parameters by name, in the order they were given.
using AnalyticsEventData = engine::AnalyticsDictionary;

/// Reports the game's events to the engine's analytics and to the analytics service. Lives on the services
/// object, which survives scene loads.
class AnalyticsManager : public engine::Component {
public:
    /// The first analytics manager that woke; a later one destroys its own object.
    static AnalyticsManager* instance;

    std::string lastEventLogged;
    AnalyticsEventData lastEventData;

    void Awake() override;
    void OnDestroy() override;

    /// Reports one event through the running analytics manager: the raw dictionary to the engine's
    /// analytics, its numbers and strings as a parameter list to the analytics service; it is remembered
    /// as the last event. Without a running manager (a scene built on its own) the event only goes to the
    /// log. Main thread only.
    static void LogCustomEvent(const std::string& eventName, const AnalyticsEventData& eventData = {});

    /// The analytics service's parameter list for a dictionary: one parameter per number or string, in
    /// order; other values have no parameter.
    static std::vector<engine::AnalyticsParameter> ToParameters(const AnalyticsEventData& eventData);

    /// "name key=value key=value", as the log shows an event.
    static std::string Describe(const std::string& eventName, const AnalyticsEventData& eventData);

private:
    void Report(const std::string& eventName, const AnalyticsEventData& eventData);
};
