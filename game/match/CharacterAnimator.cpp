/*
 * Plays a sine motion over recorded rest poses: AddBone stores them, and OnEnable and LateUpdate
 * pass the game clock to ApplyPose.
 */
#include "game/match/CharacterAnimator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"

#include <cmath>

void CharacterAnimator::AddBone(engine::Transform* bone, const engine::Vector3& swingDegrees, float lift,
                                float phase) {
    if (!bone) {
        return;
    }
    bones.push_back({bone, bone->localPosition(), bone->localRotation(), swingDegrees, lift, phase});
}

void CharacterAnimator::OnEnable() {
    ApplyPose(engine::Time::time());
}

void CharacterAnimator::LateUpdate() {
    ApplyPose(engine::Time::time());
}

void CharacterAnimator::ApplyPose(double time) {
    // The whole cycles are dropped in double precision before narrowing to float. At 0.45 cycles
    // per second, 5 seconds is 2.25 cycles, so a quarter turn remains.
    float cycle = static_cast<float>(std::fmod(time * cyclesPerSecond, 1.0)) * 2.0f * engine::Mathf::PI;
    for (const Bone& b : bones) {
        if (!b.bone) {
            continue;
        }
        float s = std::sin(cycle + b.phase);
        engine::Quaternion turn = engine::Quaternion::Euler(b.swingDegrees * s);
        // Maps the sine to 0..1, so the bone only rises from rest.
        b.bone->SetLocalPosition(b.restPosition + engine::Vector3(0.0f, b.lift * (s * 0.5f + 0.5f), 0.0f));
        b.bone->SetLocalRotation(b.restRotation * turn);
    }
}
