#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/platform/ServiceLibrary.h"

#include <atomic>
#include <future>

/// Starts the external services (analytics, push messaging, deep links) when it wakes: the service
/// library's dependency check runs on a worker thread, whose continuation only sets the fields below. The
/// main thread then raises servicesInit once and registers the deep-link handler.
class ServicesManager : public engine::Component {
public:
    /// The service library's default application, set when the services are ready.
    std::atomic<engine::ServiceApp*> app = nullptr;
    /// True once the dependency check succeeded; false after a failed check.
    std::atomic<bool> servicesReady = false;
    /// Raised once, on the main thread, when the services are ready.
    engine::Event<> servicesInit;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    /// The deep-link handler: logs the link and its parts; the game does nothing else with a link.
    static void OnDynamicLink(const engine::DeepLink& link);

private:
    void DependencyCheckFinished(engine::DependencyStatus status);

    std::future<void> dependencyCheck;
    /// Set by the continuation, taken by the main thread.
    std::atomic<bool> initPending = false;
    bool initRaised = false;
};
