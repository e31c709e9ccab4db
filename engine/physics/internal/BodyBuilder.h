#pragma once

// The rigid bodies and colliders of a physics world: the Bullet bodies and shapes built from the
// components, the colliders each body carries, and the sync with the transforms around a step.

#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsWorld.h"

#include <memory>
#include <vector>

class btDiscreteDynamicsWorld;

namespace engine::physics_detail {

class JointBuilder;

class BodyBuilder {
public:
    BodyBuilder(PhysicsWorld* owner, const PhysicsSettings& settings, btDiscreteDynamicsWorld& world,
                JointBuilder& joints)
        : owner(owner), settings(settings), world(world), joints(joints) {}
    BodyBuilder(const BodyBuilder&) = delete;
    BodyBuilder& operator=(const BodyBuilder&) = delete;

    void Add(Rigidbody* body);
    /// The joints have let go of the body already.
    void Remove(BodyRecord& record);
    void Add(Collider* collider);
    /// The contacts have let go of the collider already.
    void Remove(ColliderRecord& record);
    /// Takes every object out of the world and lets go of the components.
    void Clear();

    /// Every body and collider is rebuilt, and so filtered afresh, before the next step.
    void RefilterEverything();
    /// Finds what changed since the last step (layers, triggers, which body a collider rides on) and
    /// rebuilds those bodies and colliders.
    void RebuildChanged();
    /// Sorts the bodies parents first for writing back, when bodies came or went.
    void UpdateWriteOrder();

    /// Before a step: moved transforms move their bodies and colliders.
    void SyncFromTransforms(float dt);
    /// Before a step: the forces and impulses gathered since the last one, sleep requests, the spin cap.
    void ApplyPending();
    /// After a step: dynamic bodies move their transforms, parents before children.
    void WriteBack();

    const std::vector<std::unique_ptr<BodyRecord>>& all() const { return bodies; }

private:
    static Rigidbody* FindBody(const Collider* collider);
    void ResolveAttachments();
    void RebuildBody(BodyRecord& record);
    void RebuildCollider(ColliderRecord& record);
    btTransform ColliderPose(const ColliderRecord& record) const;
    /// Takes the body out of the world, keeping its velocities on the component.
    void TakeOut(BodyRecord& record);

    PhysicsWorld* owner;
    const PhysicsSettings& settings;
    btDiscreteDynamicsWorld& world;
    JointBuilder& joints;
    std::vector<std::unique_ptr<BodyRecord>> bodies;
    std::vector<std::unique_ptr<ColliderRecord>> colliders;
    std::vector<BodyRecord*> writeOrder;
    bool orderDirty = true;
    bool attachmentsDirty = true;
};

} // namespace engine::physics_detail
