/*
 * Draws a cloth whose shape is supplied from outside: SetGeometry rewrites the renderer's own
 * dynamic mesh in place, and drawMatrix decides whether the positions count as world or local
 * space.
 */
#include "engine/render/ClothRenderer.h"

#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

namespace {
std::shared_ptr<Mesh> DynamicMesh() {
    auto mesh = std::make_shared<Mesh>();
    mesh->dynamic = true;
    mesh->name = "Cloth";
    return mesh;
}
} // namespace

ClothRenderer::ClothRenderer(std::shared_ptr<Material> material)
    : MeshRenderer(DynamicMesh(), std::move(material)) {
    if (!sharedMaterial()) {
        SetSharedMaterial(std::make_shared<Material>("Net"));
    }
    sharedMaterial()->doubleSided = true;
}

// The copy gets a fresh, empty mesh; with a shared one, SetGeometry on either renderer would
// reshape both.
ClothRenderer::ClothRenderer(const ClothRenderer& other) : MeshRenderer(other), worldSpace(other.worldSpace) {
    SetMesh(DynamicMesh());
}

void ClothRenderer::SetGeometry(std::span<const Vector3> positions, std::span<const std::uint32_t> indices,
                                std::span<const Vector2> uvs) {
    Mesh& m = *mesh();
    // Must be worked out before the resize below, which would make the sizes always match.
    bool keepUvs = uvs.empty() && m.vertices.size() == positions.size();
    m.vertices.resize(positions.size());
    for (std::size_t i = 0; i < positions.size(); ++i) {
        m.vertices[i].position = positions[i];
        m.vertices[i].color = Color::white();
        if (i < uvs.size()) {
            // When fewer uvs than positions are given, the remaining vertices get the texture's
            // centre.
            m.vertices[i].uv = uvs[i];
        } else if (!keepUvs) {
            m.vertices[i].uv = {0.5f, 0.5f};
        }
    }
    m.indices.clear();
    // An incomplete last triple is ignored, so five indices give one triangle. Triangles pointing
    // past the positions are left out.
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        if (indices[i] < positions.size() && indices[i + 1] < positions.size() &&
            indices[i + 2] < positions.size()) {
            m.indices.insert(m.indices.end(), {indices[i], indices[i + 1], indices[i + 2]});
        }
    }
    m.RecalculateNormals();
}

Matrix4x4 ClothRenderer::drawMatrix() const {
    return worldSpace ? Matrix4x4::identity() : transform()->localToWorldMatrix();
}

} // namespace engine
