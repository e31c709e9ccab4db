#pragma once

// The joints of a physics world: their Bullet constraints, made from the rest pose once both bodies are in
// the world, and the body pairs they keep from colliding.

#include "engine/physics/PhysicsInternal.h"

#include <memory>
#include <vector>

class btDiscreteDynamicsWorld;

namespace engine::physics_detail {

class JointBuilder {
public:
    JointBuilder(PhysicsWorld* owner, btDiscreteDynamicsWorld& world) : owner(owner), world(world) {}
    JointBuilder(const JointBuilder&) = delete;
    JointBuilder& operator=(const JointBuilder&) = delete;

    void Add(Joint* joint);
    void Remove(JointRecord& record);
    /// Takes every constraint out of the world and lets go of the components.
    void Clear();

    /// Makes or refits the constraints whose joint or bodies changed.
    void RefreshDirty();
    /// Takes the body's constraints out of the world until they are refreshed.
    void RemoveConstraintsOf(const BodyRecord* body);
    /// The body leaves the world: its joints lose their constraints and wait for it to come back.
    void DetachBody(const BodyRecord* body);

private:
    void RemoveConstraint(JointRecord& record);
    bool MakeConstraint(JointRecord& record);
    void RefreshJoint(JointRecord& record);
    void ForgetJointLinks(JointRecord& record);

    PhysicsWorld* owner;
    btDiscreteDynamicsWorld& world;
    std::vector<std::unique_ptr<JointRecord>> joints;
};

} // namespace engine::physics_detail
