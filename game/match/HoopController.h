#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Vector3.h"

namespace engine {
class Cloth;
}

/// Watches the hoop's three zones for the characters' bodies and credits a basket to a side when its body
/// leaves the bottom zone after entering the three in order from the top. It also moves the hoop: a dip
/// when something hits the ring, the circle of the moving hoop, the upside-down hoop of reversed gravity,
/// the net in the wind and the glove. Its object sits on the hoop mount, which it moves; the zones are its
/// children.
class HoopController : public engine::Component {
public:
    /// Set when the controller starts; cleared when it is destroyed.
    static HoopController* instance;

    /// Progress of each side through the zones, 0 to 3.
    int playerCurrentIndex = 0;
    int aiCurrentIndex = 0;
    /// The visible hoop group that dips when hit.
    engine::Ref<engine::Transform> visualGroup;
    /// Shown while the glove modifier runs.
    engine::Ref<engine::GameObject> gloveGroup;
    /// Current dip amplitude (world units) and phase speed (radians per second).
    float currentShakeAmplitude = 0.0f;
    float currentShakeFrequency = 0.0f;
    float shakeAmplitude = 0.5f;
    float shakeFrequency = 5.0f;
    /// Current dip phase, radians.
    float shakeSinValue = 0.0f;
    /// The net of the current hoop model, if it has one.
    engine::Ref<engine::Cloth> cloth;
    /// Phase of the moving hoop's circle, radians.
    float sinLerpValue = 0.0f;
    float sinX = 0.0f;
    float sinY = 0.0f;
    /// Rest position (world) of the hoop mount.
    engine::Vector3 initialPosition;
    bool movingHoopActivated = false;
    /// +1 or -1: the way round the circle.
    float movingHoopDirection = 1.0f;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    /// A new match: both sides start over, the new hoop model's net is taken, the moving hoop stops.
    void Init(int value);
    /// A body of one side entered zone `index` (1 top, 2 middle, 3 bottom).
    void OnCharacterEntered(int index, bool isPlayer);
    /// A body left zone `index`; leaving the bottom zone after the three in order scores.
    void OnCharacterExit(int index, bool isPlayer);
    void OnCharacterStay(int index, bool isPlayer);
    /// Starts a dip, as a hit of the ring does.
    void PlayerCollided() { StartDip(); }
    /// A hit of the ring: starts a dip unless one is under way.
    void RingHit() { StartDip(); }
    /// Turns the zones and the hoop model upside down, or back.
    void SetReverseGravity(bool activated);

    /// The zone progress of a side after its body enters a zone (the table of the zones).
    static int NextZoneProgress(int progress, int zoneIndex);

private:
    void StartDip();
    bool PlayRunning() const;
    engine::Transform* Mount() const;
};
