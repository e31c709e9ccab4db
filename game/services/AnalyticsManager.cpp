#include "game/services/AnalyticsManager.h"

#include "engine/core/Log.h"

#include <type_traits>

AnalyticsManager* AnalyticsManager::instance = nullptr;

void AnalyticsManager::Awake() {
    if (!instance) {
        instance = this;
    }
}

void AnalyticsManager::OnDestroy() {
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
                if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>) {
                    text += v;
                } else {
                    text += std::to_string(v);
                }
            },
            value);
    }
    return text;
}

void AnalyticsManager::LogCustomEvent(const std::string& eventName, const AnalyticsEventData& eventData) {
    engine::Log::Message("analytics event: " + Describe(eventName, eventData));
    if (instance) {
        instance->lastEventLogged = eventName;
        instance->lastEventData = eventData;
    }
}
