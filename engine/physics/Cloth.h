#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Vector3.h"

#include <cstdint>
#include <vector>

namespace engine {

class CapsuleCollider;
class PhysicsWorld;
namespace physics_detail {
struct ClothRecord;
class ClothSimulation;
} // namespace physics_detail

/// The rest shape of a cloth in its object's local space: vertices, triangles (three indices each, what is
/// drawn), the vertices pinned to the object and the threads that hold the vertices together (two indices
/// each; when empty, every edge of the triangles is one).
struct ClothMesh {
    std::vector<Vector3> vertices;
    std::vector<std::uint32_t> triangles;
    std::vector<int> pinnedVertices;
    std::vector<int> threads;

    /// A hoop net: `rings` rings of `segments` vertices, the top one (radius `topRadius`, at y = 0) pinned,
    /// narrowing to `bottomRadius` at y = −height. Every other ring is turned half a segment and the threads
    /// run diagonally between neighbouring rings, as the knots of a net do, so it sways and stretches.
    static ClothMesh Net(float topRadius, float bottomRadius, float height, int rings, int segments);
};

/// A soft sheet hung from its object: the pinned vertices move with the transform, the rest is simulated.
/// It collides with the capsule colliders it is given and with nothing else. Tethers keep every free vertex
/// within its rest distance of the nearest pin until they are switched off.
class Cloth : public Component {
public:
    Cloth() = default;
    Cloth(const Cloth& other);
    ~Cloth() override;

    /// Replaces the rest shape; a cloth in the world starts again from it.
    void SetMesh(ClothMesh mesh);
    const ClothMesh& mesh() const { return restMesh; }

    /// Added to gravity for every free vertex, units per second squared.
    Vector3 externalAcceleration() const { return acceleration; }
    void SetExternalAcceleration(const Vector3& acceleration) { this->acceleration = acceleration; }
    bool useGravity() const { return gravity; }
    void SetUseGravity(bool useGravity) { gravity = useGravity; }
    bool useTethers() const { return tethers; }
    void SetUseTethers(bool useTethers) { tethers = useTethers; }

    /// Settings read when the cloth joins the world (or its mesh is replaced).
    float mass = 0.2f;
    /// 0 to 1: how hard the edges keep their rest length.
    float stretchingStiffness = 0.9f;
    /// 0 to 1: how hard the sheet resists folding.
    float bendingStiffness = 0.0f;
    /// 0 to 1: velocity lost per step to internal damping.
    float damping = 0.02f;
    /// 0 to 1: sliding speed lost where a vertex touches a capsule.
    float friction = 0.3f;

    void SetCapsuleColliders(std::vector<CapsuleCollider*> colliders);
    std::vector<CapsuleCollider*> capsuleColliders() const;

    /// The current vertex positions in the object's local space (the rest shape before the first step).
    const std::vector<Vector3>& vertices() const { return current; }
    /// The same positions in world space, as of the last step: what a renderer draws with triangles().
    const std::vector<Vector3>& positions() const { return currentWorld; }
    const std::vector<std::uint32_t>& triangles() const { return restMesh.triangles; }
    /// Changes whenever vertices() do, so a drawer can skip the frames where the cloth did not move.
    std::uint64_t version() const { return shapeVersion; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    friend class physics_detail::ClothSimulation;

    ClothMesh restMesh;
    std::vector<Vector3> current;
    std::vector<Vector3> currentWorld;
    std::vector<Ref<CapsuleCollider>> capsules;
    Vector3 acceleration;
    bool gravity = true;
    bool tethers = true;
    std::uint64_t shapeVersion = 0;
    physics_detail::ClothRecord* record = nullptr;
};

} // namespace engine
