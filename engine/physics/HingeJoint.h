#pragma once

#include "engine/physics/Joint.h"

namespace engine {

/// Limits of a hinge in degrees from its rest pose.
struct JointLimits {
    float min = 0.0f;
    float max = 0.0f;
};

/// Turns about `axis` only, within `limits` when `useLimits` is set.
class HingeJoint : public Joint {
public:
    bool useLimits = false;
    JointLimits limits;

    /// The hinge angle from the rest pose, degrees.
    float angle() const;

    JointKind kind() const override { return JointKind::Hinge; }
};

} // namespace engine
