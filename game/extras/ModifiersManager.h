#pragma once

#include "game/extras/ModifierType.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Vector3.h"

#include <array>
#include <vector>

class Basketball;

/// The modifier schedule of a match and the global modifier state the match reads every frame. At the
/// start of every match it takes the current city's modifiers (three random ones once the tour has been
/// finished), then on a fixed timer announces the next one on the match screen, switches it on for its
/// running time and off again: one per deployment in the first two rounds, the whole list in the final.
class ModifiersManager : public engine::Component {
public:
    /// Set when the object starts; cleared when it is destroyed.
    static ModifiersManager* instance;

    /// This match's deployment order; never holds None.
    std::vector<ModifierType> modifierTypes;
    /// Position in modifierTypes of the next modifier to deploy.
    int modifierIndex = 0;
    /// Seconds since the last deployment trigger, counted down from 0.6.
    float lastActivatedDelay = 0.0f;
    /// Seconds each modifier stays on once enabled, by ModifierType.
    std::array<float, MODIFIER_TYPE_COUNT> modifiersRunningTime{};
    std::array<bool, MODIFIER_TYPE_COUNT> isModifierActive{};
    /// Seconds left before each modifier goes off.
    std::array<float, MODIFIER_TYPE_COUNT> modifiersCurrentTime{};
    /// Gravity scale: 1 normal, -1 reversed.
    float gravity = 1.0f;
    /// (1, 0, 0) or (-1, 0, 0) while the wind blows, zero otherwise.
    engine::Vector3 windDirection;
    bool windModifierActivated = false;
    /// Seconds before the wind reverses; 10000 while it is off.
    float delayBeforeChangingWindDirection = 100000.0f;
    /// Seconds after which a blowing wind reverses.
    float windDirectionChangeTime = 4.0f;
    /// The two big balls of the ball modifier.
    engine::Ref<Basketball> basketball;
    bool movingHoopActivated = false;
    bool boxingGloveActivated = false;
    /// Seconds between two deployments.
    float nextModifierCurrentTime = 10.0f;
    /// Seconds to the next deployment.
    float waitTillNextModifier = 2.0f;

    /// The physics world's gravity at scale 1, units per second squared.
    static constexpr float GRAVITY = 9.8f;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    /// The start of every match.
    void GameplayStarted();
    /// Stops pending deployments and switches every modifier off at once (the user abandons the
    /// tournament).
    void ResetModifiers();

    float GetGravity() const { return gravity; }
    engine::Vector3 GetWindDirection() const { return windDirection; }
    bool IsMovingHoopActivated() const { return movingHoopActivated; }
    bool IsBoxingGloveActivated() const { return boxingGloveActivated; }
    /// Sets the scale, the physics world's gravity (0, -9.8 x value, 0) and turns the hoop for a negative
    /// one.
    void SetGravity(float value);
    void SetWindDirection(const engine::Vector3& value) { windDirection = value; }

    /// Three distinct modifiers drawn at random, in drawing order.
    static std::vector<ModifierType> GetRandomModifiers();
    /// A new random order of modifierTypes whose first entry is never the previous last one; two entries
    /// may swap only the first time.
    void RandomizeModifierTypes(bool isFirstTime);
    /// The deployment trigger: announces the next modifier and deploys it a few seconds later. isPlayer is
    /// not read.
    void ScoreAdded(bool isPlayer);
    /// Switches a modifier on for its running time; one still on only has its time restarted.
    void EnableModifier(ModifierType modifierType);

private:
    void Init();
    void WindOff();
    void ActivateModifier(ModifierType modifierType);
    void DeactivateModifier(int index);
    bool MatchFinished() const;
    int RoundNumber() const;
    engine::Routine WaitBeforeDeployingModifier(float delay);
};
