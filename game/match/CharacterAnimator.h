#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

#include <vector>

/// The idle pose of a character's skin while it is not a ragdoll. Each bone is held at its rest pose every
/// frame, turned a little by a slow sine (breathing in the chest, a sway of the body, a nod of the head),
/// so that the kinematic bodies on the bones follow the pose. The character enables it exactly while its
/// ragdoll is off.
class CharacterAnimator : public engine::Component {
public:
    struct Bone {
        engine::Ref<engine::Transform> bone;
        engine::Vector3 restPosition;
        engine::Quaternion restRotation;
        /// Peak turn about each local axis, degrees.
        engine::Vector3 swingDegrees;
        /// Peak rise along the parent's y (breathing), world units.
        float lift = 0.0f;
        /// Offset of this bone's cycle, radians.
        float phase = 0.0f;
    };

    std::vector<Bone> bones;
    /// Cycles per second of the idle motion.
    float cyclesPerSecond = 0.45f;

    /// Records the bone's current local pose as its rest pose.
    void AddBone(engine::Transform* bone, const engine::Vector3& swingDegrees, float lift = 0.0f,
                 float phase = 0.0f);

    void OnEnable() override;
    void LateUpdate() override;

    /// Puts every bone in the pose of the idle cycle at this time (seconds).
    void ApplyPose(double time);
};
