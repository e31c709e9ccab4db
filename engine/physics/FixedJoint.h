#pragma once

#include "engine/physics/Joint.h"

namespace engine {

/// Holds the two bodies in the pose they had when it was made.
class FixedJoint : public Joint {
public:
    JointKind kind() const override { return JointKind::Fixed; }
};

} // namespace engine
