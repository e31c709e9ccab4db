/*
 * Turns the game's event dictionaries into a log line, the raw form for the engine's analytics and
 * a typed parameter list for the service. The static entry point logs the event first, then
 * forwards it only when the registered manager is active and enabled. Waking registers a manager
 * and destroying it ends the registration.
 */
#include "game/services/AnalyticsManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <type_traits>

AnalyticsManager* AnalyticsManager::instance = nullptr;

void AnalyticsManager::Awake() {
    if (instance && instance != this) {
        engine::Destroy(gameObject());
        return;
    }
    instance = this;
}

void AnalyticsManager::OnDestroy() {
    // A duplicate that destroys itself in Awake also gets here; the test keeps it from
    // unregistering the running manager.
    if (instance == this) {
        instance = nullptr;
    }
}

std::string AnalyticsManager::Describe(const std::string& eventName, const AnalyticsEventData& eventData) {
    std::string text = eventName;
    for (const auto& [key, value] : eventData) {
        text += ' ';
        text += key;
        text += '=';
        std::visit(
            [&text](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, std::string>) {
                    text += v;
                } else if constexpr (std::is_same_v<T, bool>) {
                    // Tested before the numeric branch, because std::to_string would take a bool
                    // as an int and print 1 or 0.
                    text += v ? "true" : "false";
                } else {
                    // A floating-point value gets six decimals, so 0.5 shows as 0.500000.
                    text += std::to_string(v);
                }
            },
            value);
    }
    return text;
}

std::vector<engine::AnalyticsParameter> AnalyticsManager::ToParameters(const AnalyticsEventData& eventData) {
    using Kind = engine::AnalyticsParameter::Kind;
    std::vector<engine::AnalyticsParameter> parameters;
    for (const auto& [key, value] : eventData) {
        engine::AnalyticsParameter parameter;
        parameter.name = key;
        bool kept = std::visit(
            [&parameter](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, std::int32_t> || std::is_same_v<T, std::int64_t>) {
                    parameter.kind = Kind::Integer;
                    parameter.integer = v;
                    return true;
                } else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
                    parameter.kind = Kind::Float;
                    parameter.number = v;
                    return true;
                } else if constexpr (std::is_same_v<T, std::string>) {
                    parameter.kind = Kind::String;
                    parameter.text = v;
                    return true;
                } else {
                    // A value of another type, such as a bool, is dropped: level=3 with won=true
                    // yields the single parameter level.
                    return false;
                }
            },
            value);
        if (kept) {
            parameters.push_back(std::move(parameter));
        }
    }
    return parameters;
}

void AnalyticsManager::Report(const std::string& eventName, const AnalyticsEventData& eventData) {
    engine::Analytics::SendEngineEvent(eventName, eventData);
    engine::Analytics::SendServiceEvent(eventName, ToParameters(eventData));
    lastEventLogged = eventName;
    lastEventData = eventData;
}

void AnalyticsManager::LogCustomEvent(const std::string& eventName, const AnalyticsEventData& eventData) {
    // Logged before the manager is looked up, so the event leaves a trace even when nothing can
    // send it.
    engine::Log::Message("analytics event: " + Describe(eventName, eventData));
    if (instance && instance->isActiveAndEnabled()) {
        instance->Report(eventName, eventData);
    }
}
