#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

#include <string>

/// The animation controller of a pet model: a gentle idle, and two clips started by named triggers,
/// "GameStart" (a happy hop and twirl when the pet wakes) and "GameEnd" (a squat back to rest). It moves
/// the model's parts "Body", "Head" and "Tail".
class PetAnimator : public engine::Component {
public:
    /// The clip playing: "Idle", "GameStart" or "GameEnd".
    std::string currentState = "Idle";
    /// The last trigger received.
    std::string lastTrigger;
    /// Seconds into the current clip.
    float stateTime = 0.0f;
    /// Idle breaths per second.
    float idleRate = 1.2f;

    void Start() override;
    void Update() override;

    /// Starts the clip of that name; an unknown name is ignored.
    void SetTrigger(const std::string& trigger);

    /// Seconds each triggered clip lasts before the idle comes back.
    static constexpr float GAME_START_SECONDS = 0.7f;
    static constexpr float GAME_END_SECONDS = 0.5f;

private:
    engine::Ref<engine::Transform> body;
    engine::Ref<engine::Transform> head;
    engine::Ref<engine::Transform> tail;
    engine::Vector3 bodyRest;
    engine::Vector3 headRest;
    engine::Quaternion tailRest;
    float clock = 0.0f;
};
