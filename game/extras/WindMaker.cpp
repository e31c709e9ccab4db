/*
 * Spawns leaves at random intervals while activated is set. Each leaf gets a random template, a
 * start on the upwind side and the current direction, after which a new pause is drawn.
 */
#include "game/extras/WindMaker.h"

#include "game/extras/Leaf.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

WindMaker* WindMaker::instance = nullptr;

void WindMaker::Start() {
    instance = this;
    currentDelay = engine::Random::Range(delayMinMax.x, delayMinMax.y);
    currentTime = 0.0f;
}

void WindMaker::OnDestroy() {
    if (instance == this) {
        instance = nullptr;
    }
}

void WindMaker::Update() {
    if (!activated) {
        return;
    }
    currentTime += engine::Time::deltaTime();
    // With no templates the timer keeps growing, so a leaf follows at once when some are added.
    if (currentTime <= currentDelay || windObjects.empty()) {
        return;
    }
    // The integer Range must exclude its upper bound for the pick to be a valid index.
    int pick = engine::Random::Range(0, static_cast<int>(windObjects.size()));
    engine::GameObject* leafObject =
        engine::Instantiate(windObjects[static_cast<std::size_t>(pick)], transform());
    if (leafObject) {
        // Direction 1 starts the leaf at x = -8, direction -1 at x = 8.
        leafObject->transform()->SetLocalPosition(
            {-8.0f * direction, engine::Random::Range(-1.0f, 11.0f), 0.0f});
        if (Leaf* leaf = leafObject->GetComponent<Leaf>()) {
            leaf->SetDirection(direction);
        }
    }
    currentDelay = engine::Random::Range(delayMinMax.x, delayMinMax.y);
    currentTime = 0.0f;
}
