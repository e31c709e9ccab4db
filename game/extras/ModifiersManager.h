#pragma once

#include "game/extras/ModifierType.h"

#include "engine/core/Component.h"
#include "engine/core/Vector3.h"

#include <array>
#include <vector>

/// Holds the modifier state the match reads every frame: the gravity scale, the wind, the moving hoop and
/// the boxing glove. Until the schedule deploys modifiers, a match plays with normal gravity, no wind, a
/// still hoop and no glove.
class ModifiersManager : public engine::Component {
public:
    /// Set when the object starts; cleared when it is destroyed.
    static ModifiersManager* instance;

    /// This match's deployment order; never holds None.
    std::vector<ModifierType> modifierTypes;
    int modifierIndex = 0;
    float lastActivatedDelay = 0.0f;
    /// Seconds each modifier stays on once enabled, by ModifierType.
    std::array<float, MODIFIER_TYPE_COUNT> modifiersRunningTime{};
    std::array<bool, MODIFIER_TYPE_COUNT> isModifierActive{};
    std::array<float, MODIFIER_TYPE_COUNT> modifiersCurrentTime{};
    /// Gravity scale: 1 normal, -1 reversed.
    float gravity = 1.0f;
    /// (1, 0, 0) or (-1, 0, 0) while the wind blows, zero otherwise.
    engine::Vector3 windDirection;
    bool windModifierActivated = false;
    float delayBeforeChangingWindDirection = 100000.0f;
    float windDirectionChangeTime = 4.0f;
    bool movingHoopActivated = false;
    bool boxingGloveActivated = false;
    float nextModifierCurrentTime = 10.0f;
    float waitTillNextModifier = 2.0f;

    /// The physics world's gravity at scale 1, units per second squared.
    static constexpr float GRAVITY = 9.8f;

    void Start() override;
    void OnDestroy() override;

    /// The start of every match.
    void GameplayStarted();
    /// Switches every modifier off at once (the user abandons the tournament).
    void ResetModifiers();

    float GetGravity() const { return gravity; }
    engine::Vector3 GetWindDirection() const { return windDirection; }
    bool IsMovingHoopActivated() const { return movingHoopActivated; }
    bool IsBoxingGloveActivated() const { return boxingGloveActivated; }
    /// Sets the scale, the physics world's gravity (0, -9.8 x value, 0) and turns the hoop for a negative
    /// one.
    void SetGravity(float value);
    void SetWindDirection(const engine::Vector3& value) { windDirection = value; }

private:
    void Init();
    void WindOff();
};
