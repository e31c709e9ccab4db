/*
 * Animates a pet model in code by posing its parts anew each frame. Start finds the parts and
 * records rest poses, SetTrigger selects a clip and rewinds stateTime, and Update computes the
 * idle values first and then lets a running clip add to or replace them. The separate clock is not
 * rewound by triggers, so breathing and wagging carry on across clips.
 */
#include "game/extras/PetAnimator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"

#include <cmath>

using engine::Vector3;

void PetAnimator::Start() {
    engine::Transform* root = transform();
    body = root->Find("Body");
    head = root->Find("Body/Head");
    tail = root->Find("Body/Tail");
    if (body) {
        bodyRest = body->localPosition();
    }
    if (head) {
        headRest = head->localPosition();
    }
    if (tail) {
        tailRest = tail->localRotation();
    }
}

// Touches no model part, so it also works on a fresh model whose Start has not run yet. Repeating
// the current trigger restarts its clip.
void PetAnimator::SetTrigger(const std::string& trigger) {
    if (trigger != "GameStart" && trigger != "GameEnd") {
        return;
    }
    lastTrigger = trigger;
    currentState = trigger;
    stateTime = 0.0f;
}

void PetAnimator::Update() {
    float dt = engine::Time::deltaTime();
    clock += dt;
    stateTime += dt;
    // A sine of idleRate full cycles per second; at 1.2 one breath takes about 0.83 s. The body
    // widens as it gets lower and narrows as it gets taller.
    float breath = std::sin(clock * idleRate * 2.0f * engine::Mathf::PI);
    Vector3 bodyOffset{0.0f, 0.02f * breath, 0.0f};
    Vector3 bodyScale{1.0f + 0.03f * breath, 1.0f - 0.03f * breath, 1.0f + 0.03f * breath};
    float twirl = 0.0f;
    float headTilt = 6.0f * std::sin(clock * 1.7f);

    if (currentState == "GameStart") {
        float t = stateTime / GAME_START_SECONDS;
        if (t >= 1.0f) {
            // On this frame the idle values computed above stay in place, and the tail below
            // already uses its idle wag.
            currentState = "Idle";
        } else {
            // One hop with a full turn, squashing a little at take-off.
            bodyOffset.y += 0.35f * std::sin(t * engine::Mathf::PI);
            // Halfway, at 0.35 s, the body is 0.35 up and turned by 180 degrees; the full 360
            // matches the unturned idle pose.
            twirl = 360.0f * t;
            // Positive in the first half and negative in the second: at t = 0.25 the scale is
            // (1.15, 0.85, 1.15), at t = 0.75 it is (0.85, 1.15, 0.85).
            float squash = 0.15f * std::sin(t * 2.0f * engine::Mathf::PI);
            bodyScale = {1.0f + squash, 1.0f - squash, 1.0f + squash};
            headTilt = 15.0f * std::sin(t * engine::Mathf::PI);
        }
    } else if (currentState == "GameEnd") {
        float t = stateTime / GAME_END_SECONDS;
        if (t >= 1.0f) {
            currentState = "Idle";
        } else {
            // Sinks into a squat and comes back to rest.
            float squat = std::sin(t * engine::Mathf::PI);
            bodyOffset.y -= 0.08f * squat;
            bodyScale = {1.0f + 0.2f * squat, 1.0f - 0.2f * squat, 1.0f + 0.2f * squat};
            headTilt = -12.0f * squat;
        }
    }

    if (body) {
        body->SetLocalPosition(bodyRest + bodyOffset);
        body->SetLocalScale(bodyScale);
        body->SetLocalEulerAngles({0.0f, twirl, 0.0f});
    }
    if (head) {
        head->SetLocalEulerAngles({0.0f, 0.0f, headTilt});
    }
    if (tail) {
        float wag = currentState == "GameStart" ? 40.0f : 20.0f;
        float speed = currentState == "GameStart" ? 18.0f : 6.0f;
        // Multiplying by the rest rotation keeps the tail's modelled pose as the middle of the
        // wag.
        tail->SetLocalRotation(tailRest *
                               engine::Quaternion::Euler(0.0f, wag * std::sin(clock * speed), 0.0f));
    }
}
