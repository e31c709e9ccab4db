/*
 * Keeps one services object alive across scene loads: the first to start registers and persists,
 * and a later one is disabled service by service and destroyed.
 */
#include "game/services/MultiObjectChecker.h"

#include "game/services/AdsManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/AttributionManager.h"
#include "game/services/LocalPushNotifications.h"
#include "game/services/ServicesManager.h"

#include "engine/core/GameObject.h"

MultiObjectChecker* MultiObjectChecker::instance = nullptr;

namespace {

template <class T> void SwitchOff(engine::GameObject* object) {
    if (T* component = object->GetComponent<T>()) {
        component->SetEnabled(false);
    }
}

} // namespace

void MultiObjectChecker::Start() {
    if (!instance) {
        instance = this;
        engine::DontDestroyOnLoad(gameObject());
        return;
    }
    engine::GameObject* object = gameObject();
    // Switched off before the destroy request, so the duplicate's services are already disabled
    // however soon the engine removes the object. Components it lacks are skipped.
    SwitchOff<AdsManager>(object);
    SwitchOff<AnalyticsManager>(object);
    SwitchOff<AttributionManager>(object);
    SwitchOff<ServicesManager>(object);
    SwitchOff<LocalPushNotifications>(object);
    engine::Destroy(object);
}

void MultiObjectChecker::OnDestroy() {
    if (instance == this) {
        instance = nullptr;
    }
}
