/*
 * Drops diamonds onto the court on a countdown that runs only during play. Start fits the
 * horizontal range to the screen, finds the parent group and subscribes Init, which restarts the
 * countdown and clears old diamonds for each new match. Update calls SpawnDiamond, which asks
 * FreeBands for heights away from both characters, places the diamond and then tells the pets. A
 * diamond that is touched reports back through DiamondCollected.
 */
#include "game/extras/DiamondSpawner.h"

#include "game/extras/Pet.h"
#include "game/match/GameplayManager.h"
#include "game/services/AudioManager.h"
#include "game/util/Trace.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cstdio>

void DiamondSpawner::Start() {
    // A taller screen shows less of the court's width, so the range narrows: a ratio of 1.4 gives
    // 4.3, 2.0 gives 2.6, and 1.5 to 1.9 keeps the preset maxX.
    float aspect = GameplayManager::aspectRatio;
    if (aspect < 1.5f) {
        maxX = 4.3f;
    } else if (aspect > 1.9f) {
        maxX = 2.6f;
    }
    if (engine::GameObject* group = engine::GameObject::Find("DiamondGroup")) {
        parentTransform = group->transform();
    } else {
        engine::Log::Warning(
            "DiamondSpawner: no \"DiamondGroup\" in the scene; diamonds go to the scene root");
    }
    // The first match is set up by this direct call, later ones by the event. The group must be
    // found first, because Init clears its children.
    Init(0);
    if (GameplayManager::instance) {
        GameplayManager::instance->GameplayInit.Subscribe([this](int value) { Init(value); });
    }
}

void DiamondSpawner::Init(int) {
    currentTime = diamondSpawnTimeFirst;
    if (!parentTransform) {
        return;
    }
    // Going from last to first keeps the remaining indexes valid even if a destroyed child leaves
    // the list at once.
    for (int i = parentTransform->childCount() - 1; i >= 0; --i) {
        engine::Destroy(parentTransform->GetChild(i)->gameObject());
    }
}

void DiamondSpawner::Update() {
    GameplayManager* match = GameplayManager::instance;
    if (!match || !match->GetGameplayStarted() || match->GetGameFinished()) {
        return;
    }
    currentTime -= engine::Time::deltaTime();
    if (currentTime < 0.0f) {
        SpawnDiamond();
        // The time overshot below zero is dropped, so the real interval is the set one plus up to
        // a frame.
        currentTime = diamondSpawnTime;
    }
}

// With the range 1 to 10 and characters at 2 and 6, the gap above is 4 and gives {7, 9}, the gap
// between is 4 and gives {3, 5}, and the gap of 1 below is left out. The margin of 1 at both ends
// leaves every band more than 1 unit tall.
std::vector<engine::Vector2> DiamondSpawner::FreeBands(float a, float b) const {
    float hi = std::max(a, b);
    float lo = std::min(a, b);
    std::vector<engine::Vector2> bands;
    if (spawnMaxY - hi > 3.0f) {
        bands.push_back({hi + 1.0f, spawnMaxY - 1.0f});
    }
    if (hi - lo > 3.0f) {
        bands.push_back({lo + 1.0f, hi - 1.0f});
    }
    if (lo - spawnMinY > 3.0f) {
        bands.push_back({spawnMinY + 1.0f, lo - 1.0f});
    }
    return bands;
}

engine::GameObject* DiamondSpawner::SpawnDiamond() {
    GameplayManager* match = GameplayManager::instance;
    float playerY = match ? match->GetPlayerPosition().y : 0.0f;
    float aiY = match ? match->GetAIPosition().y : 0.0f;
    std::vector<engine::Vector2> bands = FreeBands(playerY, aiY);
    float y = engine::Random::Range(spawnMinY, spawnMaxY);
    // There may be no band at all: characters at 4 and 7 leave three gaps of exactly 3. The height
    // drawn from the whole range then stands.
    if (!bands.empty()) {
        const engine::Vector2& band =
            bands[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(bands.size())))];
        y = engine::Random::Range(band.x, band.y);
    }
    float x = engine::Random::Range(-maxX, maxX);

    engine::GameObject* diamond = engine::Instantiate(diamondTemplate, parentTransform.get());
    if (!diamond) {
        return nullptr;
    }
    diamond->transform()->SetPosition({x, y, 0.0f});
    char position[48];
    std::snprintf(position, sizeof position, "%.2f", x);
    std::string xText = position;
    std::snprintf(position, sizeof position, "%.2f", y);
    Trace::Event("diamond-spawned", {{"x", xText}, {"y", position}});

    // The pets are told only after the diamond has been moved, so one that reads its position at
    // once gets the final place.
    for (const auto& petObject : {aiPet, playerPet}) {
        if (!petObject) {
            continue;
        }
        if (Pet* pet = petObject->gameObject()->GetComponent<Pet>()) {
            pet->NewDiamondSpawned(diamond->transform());
        }
    }
    return diamond;
}

void DiamondSpawner::DiamondCollected(bool playerCollected) {
    if (!playerCollected) {
        return;
    }
    if (GameplayManager::instance) {
        GameplayManager::instance->DiamondCollected();
    }
    if (AudioManager::instance) {
        AudioManager::instance->PlaySoundEffect("DiamondCollected");
    }
}
