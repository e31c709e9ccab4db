#pragma once

#include "engine/physics/Joint.h"

namespace engine {

/// A ball joint for limbs: twist about `axis` between the two twist limits, swing about `swingAxis`
/// up to swing1Limit and about the third axis (axis × swingAxis) up to swing2Limit, in degrees. The angles
/// are the Euler angles of this body's joint frame in the connected body's, taken twist first, then the
/// smaller swing, then the larger; the smaller swing limit is held below 85 degrees.
class CharacterJoint : public Joint {
public:
    Vector3 swingAxis = Vector3::up();
    float lowTwistLimit = -20.0f;
    float highTwistLimit = 70.0f;
    float swing1Limit = 40.0f;
    float swing2Limit = 40.0f;

    JointKind kind() const override { return JointKind::Character; }
};

} // namespace engine
