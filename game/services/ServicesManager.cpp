/*
 * Checks the service library's dependencies on a worker thread and announces success on the frame
 * loop. The worker only sets state and a pending flag; Update picks the flag up, raises the event
 * once and then installs the deep-link handler.
 */
#include "game/services/ServicesManager.h"

#include "engine/core/Log.h"

void ServicesManager::Awake() {
    // The future is kept because one returned by std::async blocks in its destructor; discarding
    // it would make Awake wait for the check.
    dependencyCheck = std::async(
        std::launch::async, [this] { DependencyCheckFinished(engine::ServiceLibrary::CheckDependencies()); });
}

// On the worker thread: flags only.
void ServicesManager::DependencyCheckFinished(engine::DependencyStatus status) {
    if (status == engine::DependencyStatus::Available) {
        app = engine::ServiceLibrary::DefaultApp();
        servicesReady = true;
        // Set last, so that Update sees the app and the ready flag already filled in.
        initPending = true;
    } else {
        engine::Log::Error(std::string("Could not resolve all service dependencies: ") +
                           engine::DependencyStatusName(status));
        servicesReady = false;
    }
}

void ServicesManager::Update() {
    if (initRaised || !initPending.exchange(false)) {
        return;
    }
    initRaised = true;
    servicesInit.Invoke();
    engine::DeepLinks::SetHandler(OnDynamicLink);
}

void ServicesManager::OnDestroy() {
    if (dependencyCheck.valid()) {
        // The worker writes to this object's members, so destruction must wait for it to finish.
        dependencyCheck.wait();
    }
    if (initRaised) {
        engine::DeepLinks::SetHandler(nullptr);
    }
}

void ServicesManager::OnDynamicLink(const engine::DeepLink& link) {
    engine::Log::Message("Received dynamic link");
    engine::Log::Message(" Original String : " + link.originalString);
    engine::Log::Message(" Absolute Path : " + link.absolutePath);
    engine::Log::Message(" Absolute URI : " + link.absoluteUri);
    engine::Log::Message(" Fragment : " + link.fragment);
    engine::Log::Message(" Query: " + link.query);
    engine::Log::Message(" Scheme: " + link.scheme);
    engine::Log::Message("----------------------- ON DYNAMIC LINK");
    if (!link.originalString.empty()) {
        engine::Log::Message("---------------------- DEEP LINK RECIEVED : " + link.originalString);
    }
}
