#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/core/Vector3.h"

/// Makes the match's particle effects: a confetti blast at the hoop for each basket of the user, a confetti
/// shower when the user wins, a burst wherever a diamond is taken, and confetti for two menu screens.
/// Every effect is a child of particlesGroup until the next match clears them.
class FXManager : public engine::Component {
public:
    /// Set when the object starts; cleared when it is destroyed.
    static FXManager* instance;

    engine::Ref<engine::Transform> particlesGroup;
    engine::Prefab confettiBlast;
    engine::Prefab confettiShower;
    engine::Prefab diamondCollected;

    void Start() override;
    void OnDestroy() override;

    /// A basket: confetti at the hoop group for the user's only.
    void ScoreAdded(bool isPlayer);
    void PlayerWon() { ConfettiShower(); }
    void ConfettiShower();
    /// A new match: every effect still there goes (the value is not read).
    void Init(int value);
    /// A burst at this world position.
    void DiamondCollected(const engine::Vector3& diamondPosition);
    void MenuConfetti();
    void CustomizationMenuConfetti();

private:
    engine::GameObject* Make(const engine::Prefab& effect);
};
