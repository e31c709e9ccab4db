#pragma once

// The cloths of a physics world: Bullet soft bodies of links only, with their pins carried by the
// transform, tethers to the pins and a collision of their own with the capsules each cloth is given.

#include "engine/physics/PhysicsInternal.h"

#include <memory>
#include <vector>

class btDiscreteDynamicsWorld;
class btIDebugDraw;

namespace engine::physics_detail {

class ClothSimulation {
public:
    ClothSimulation(PhysicsWorld* owner, btDiscreteDynamicsWorld& world) : owner(owner), world(world) {}
    ClothSimulation(const ClothSimulation&) = delete;
    ClothSimulation& operator=(const ClothSimulation&) = delete;

    void Add(Cloth* cloth);
    void Remove(ClothRecord& record);
    /// Takes every soft body out of the world and lets go of the components.
    void Clear();

    /// Builds the soft bodies of new and changed cloths.
    void BuildDirty();
    /// Before a step: gravity and outside forces, and the pins' velocities towards their targets.
    void PrepareCloths(float dt);
    /// Moves the cloths over a step of `dt` in `substeps` equal parts, as the rigid bodies are moved.
    void StepCloths(float dt, int substeps);
    /// After a step: tethers, capsules and the positions the renderer draws.
    void FinishCloths();

    /// The threads of every cloth.
    void DrawDebugLines(btIDebugDraw& lines);

private:
    void BuildCloth(ClothRecord& record);
    void CollideWithCapsules(Cloth& cloth, btSoftBody& body, int count);

    PhysicsWorld* owner;
    btDiscreteDynamicsWorld& world;
    std::vector<std::unique_ptr<ClothRecord>> cloths;
};

} // namespace engine::physics_detail
