#pragma once

// Draws a surface whose points move every frame (a hoop's net), from positions and triangle indices.
//
//   auto* net = netObject->AddComponent<engine::ClothRenderer>(netMaterial);
//   net->SetGeometry(cloth->positions(), cloth->triangles());    // each frame, world positions
//
// Both sides are drawn; normals are recomputed from the triangles each time. Positions are in world space
// unless SetPositionsInWorldSpace(false), when they are taken in the object's local space.

#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/render/MeshRenderer.h"

#include <cstdint>
#include <memory>
#include <span>

namespace engine {

class ClothRenderer : public MeshRenderer {
public:
    explicit ClothRenderer(std::shared_ptr<Material> material = nullptr);
    ClothRenderer(const ClothRenderer& other);

    /// Indices that point past the positions are dropped with their triangle. Texture coordinates, when
    /// given, are kept for later calls that give none for the same number of positions.
    void SetGeometry(std::span<const Vector3> positions, std::span<const std::uint32_t> indices,
                     std::span<const Vector2> uvs = {});
    void SetPositionsInWorldSpace(bool world) { worldSpace = world; }
    Matrix4x4 drawMatrix() const override;

private:
    bool worldSpace = true;
};

} // namespace engine
