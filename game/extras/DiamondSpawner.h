#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/core/Vector2.h"

#include <vector>

/// Places diamonds on the court while a match runs: the first a few seconds after play starts, then one
/// every few seconds, each preferably in a free band of height away from both characters. It sits on the
/// scene object "Managers"; every diamond is a child of "DiamondGroup".
class DiamondSpawner : public engine::Component {
public:
    engine::Prefab diamondTemplate;
    /// Lowest and highest world y of a diamond.
    float spawnMinY = 1.0f;
    float spawnMaxY = 10.0f;
    /// Seconds to the next diamond.
    float currentTime = 0.0f;
    /// Diamonds are placed at world x in [-maxX, maxX].
    float maxX = 3.2f;
    /// "DiamondGroup", found at start.
    engine::Ref<engine::Transform> parentTransform;
    /// Seconds from the start of play to the first diamond, and between later ones.
    float diamondSpawnTimeFirst = 5.0f;
    float diamondSpawnTime = 5.0f;
    /// The two pet objects; each carries a Pet.
    engine::Ref<engine::Transform> aiPet;
    engine::Ref<engine::Transform> playerPet;

    void Start() override;
    void Update() override;

    /// A new match: the countdown starts over and diamonds left from the last match go (the value is not
    /// read).
    void Init(int value);
    /// A diamond was touched; true when it counts for the user.
    void DiamondCollected(bool playerCollected);
    void DiamondDestroyed() {}
    /// Places one diamond now and tells both pets; returns its root.
    engine::GameObject* SpawnDiamond();

    /// The bands of height (x lower, y upper) more than 3 units tall that lie above, between and below two
    /// characters at heights a and b, in that order.
    std::vector<engine::Vector2> FreeBands(float a, float b) const;
};
