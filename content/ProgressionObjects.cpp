#include "content/ProgressionObjects.h"
#include "content/Catalogue.h"
#include "content/HouseAds.h"

#include "game/progression/GameData.h"
#include "game/progression/GameStateManager.h"
#include "game/progression/GameTuningValues.h"
#include "game/services/AdsManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/AttributionManager.h"
#include "game/services/LocalPushNotifications.h"
#include "game/services/MultiObjectChecker.h"
#include "game/services/ServicesManager.h"
#include "game/util/StartOrder.h"

#include "engine/core/GameObject.h"

namespace {

// Progress is loaded before anything else in the scene starts, since the match and the screens read it
// when they start.

} // namespace

ProgressionObjects AddProgressionObjects() {
    ProgressionObjects objects;
    objects.tuningValues = engine::GameObject::Create("GameTuningValues")->AddComponent<GameTuningValues>();
    objects.tuningValues->startOrder = StartOrder::TUNING_VALUES;
    objects.catalogue = engine::GameObject::Create("GameData")->AddComponent<GameData>();
    objects.catalogue->startOrder = StartOrder::CATALOGUE;
    FillCatalogue(*objects.catalogue);
    objects.gameState = engine::GameObject::Create("GameStateManager")->AddComponent<GameStateManager>();
    objects.gameState->startOrder = StartOrder::GAME_STATE;
    return objects;
}

void AddServicesObject() {
    // The guard marks the object to survive scene loads when it starts.
    engine::GameObject* services = engine::GameObject::Create("Services");
    services->AddComponent<AnalyticsManager>();
    services->AddComponent<AdsManager>()->SetProvider(HouseAds::MakeProvider());
    services->AddComponent<ServicesManager>();
    services->AddComponent<LocalPushNotifications>();
    services->AddComponent<AttributionManager>();
    services->AddComponent<MultiObjectChecker>()->startOrder = StartOrder::SERVICES_GUARD;
}
