/*
 * Builds net-shaped cloth meshes and ties a cloth component to the physics world. The component
 * keeps an unchanging rest mesh beside its current vertices; enabling adds it to the active world,
 * and disabling removes it and returns it to the rest shape. While `record` is set the cloth
 * belongs to that record's world, and shapeVersion grows whenever the vertices are replaced here.
 */
#include "engine/physics/Cloth.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace engine {

ClothMesh ClothMesh::Net(float topRadius, float bottomRadius, float height, int rings, int segments) {
    ClothMesh mesh;
    // At least two rings are needed, as the height step divides by rings - 1.
    rings = std::max(rings, 2);
    segments = std::max(segments, 3);
    for (int r = 0; r < rings; ++r) {
        float t = static_cast<float>(r) / static_cast<float>(rings - 1);
        float radius = topRadius + (bottomRadius - topRadius) * t;
        // Odd rings are turned by half a segment to form diamonds: with 4 segments, ring 1 starts
        // at 45 degrees.
        float twist = (r % 2) * 0.5f;
        for (int s = 0; s < segments; ++s) {
            float angle = (static_cast<float>(s) + twist) / static_cast<float>(segments) * 6.28318531f;
            mesh.vertices.push_back({std::cos(angle) * radius, -height * t, std::sin(angle) * radius});
        }
    }
    for (int r = 0; r + 1 < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            int a = r * segments + s;
            int b = r * segments + (s + 1) % segments;
            int c = (r + 1) * segments + s;
            int d = (r + 1) * segments + (s + 1) % segments;
            for (int index : {a, c, b, b, c, d}) {
                mesh.triangles.push_back(static_cast<std::uint32_t>(index));
            }
            // A vertex of a turned ring sits between two of the ring above it, and the other way round.
            int diagonal = r % 2 == 0 ? (r + 1) * segments + (s + segments - 1) % segments : d;
            // Threads are stored as index pairs. With 4 segments, vertex 0 is tied to 4 and 7, its
            // neighbours on either side in the ring below.
            mesh.threads.insert(mesh.threads.end(), {a, c, a, diagonal});
        }
    }
    // The bottom ring is a hem that keeps the net open.
    for (int s = 0; s < segments; ++s) {
        mesh.threads.insert(mesh.threads.end(),
                            {(rings - 1) * segments + s, (rings - 1) * segments + (s + 1) % segments});
    }
    // The top ring was written first, so its indices are 0 to segments - 1.
    for (int s = 0; s < segments; ++s) {
        mesh.pinnedVertices.push_back(s);
    }
    return mesh;
}

// The copy starts from the rest shape, not the other's current one, and does not take over
// `record`, so it joins a world only through its own OnEnable.
Cloth::Cloth(const Cloth& other)
    : Component(other), mass(other.mass), stretchingStiffness(other.stretchingStiffness),
      bendingStiffness(other.bendingStiffness), damping(other.damping), friction(other.friction),
      restMesh(other.restMesh), current(other.restMesh.vertices), capsules(other.capsules),
      acceleration(other.acceleration), gravity(other.gravity), tethers(other.tethers) {}

Cloth::~Cloth() {
    if (record) {
        record->world->Remove(this);
    }
}

void Cloth::SetMesh(ClothMesh mesh) {
    restMesh = std::move(mesh);
    current = restMesh.vertices;
    currentWorld.clear();
    ++shapeVersion;
    if (record) {
        record->dirty = true;
    }
}

void Cloth::SetCapsuleColliders(std::vector<CapsuleCollider*> colliders) {
    capsules.clear();
    for (CapsuleCollider* collider : colliders) {
        if (collider) {
            capsules.emplace_back(collider);
        }
    }
}

// Colliders that no longer exist are skipped, so the result may be shorter than the list that was
// set.
std::vector<CapsuleCollider*> Cloth::capsuleColliders() const {
    std::vector<CapsuleCollider*> live;
    for (const Ref<CapsuleCollider>& ref : capsules) {
        if (CapsuleCollider* collider = ref.get()) {
            live.push_back(collider);
        }
    }
    return live;
}

void Cloth::OnEnable() {
    if (PhysicsWorld* world = PhysicsWorld::active()) {
        world->Add(this);
    }
}

// The reset happens even without a record, so a cloth enabled again starts from its rest shape.
void Cloth::OnDisable() {
    if (record) {
        record->world->Remove(this);
    }
    current = restMesh.vertices;
    currentWorld.clear();
    ++shapeVersion;
}

} // namespace engine
