/*
 * Registers joints with the active world and takes them out again through the world in their
 * record. Enabling a joint without a world does nothing and logs nothing.
 */
#include "engine/physics/Joint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

// The copy shares the settings and the connected body but starts without a record.
Joint::Joint(const Joint& other)
    : Component(other), connectedBody(other.connectedBody), anchor(other.anchor), axis(other.axis),
      autoConfigureConnectedAnchor(other.autoConfigureConnectedAnchor),
      connectedAnchor(other.connectedAnchor), enableCollision(other.enableCollision) {}

Joint::~Joint() {
    if (joint) {
        joint->world->Remove(this);
    }
}

bool Joint::active() const {
    return joint && joint->inWorld;
}

void Joint::OnEnable() {
    if (PhysicsWorld* world = PhysicsWorld::active()) {
        world->Add(this);
    }
}

void Joint::OnDisable() {
    if (joint) {
        joint->world->Remove(this);
    }
}

float HingeJoint::angle() const {
    physics_detail::JointRecord* hinge = record();
    // There is no constraint to ask until the joint has been built, so the angle reads 0 until
    // then.
    if (!hinge || !hinge->constraint) {
        return 0.0f;
    }
    return static_cast<btHingeConstraint*>(hinge->constraint.get())->getHingeAngle() *
           (180.0f / 3.14159265358979f);
}

} // namespace engine
