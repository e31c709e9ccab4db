/*
 * Collects placed, coloured meshes and merges them in Build, which leaves the collection
 * unchanged; null meshes are skipped.
 */
#include "content/MeshParts.h"

#include "engine/core/Matrix4x4.h"
#include "engine/core/Quaternion.h"

void MeshParts::Add(std::shared_ptr<engine::Mesh> mesh, const engine::Vector3& position,
                    const engine::Color& color, const engine::Vector3& eulerDegrees,
                    const engine::Vector3& scale) {
    if (!mesh) {
        return;
    }
    engine::Mesh::Part part;
    part.mesh = mesh.get();
    part.transform = engine::Matrix4x4::TRS(position, engine::Quaternion::Euler(eulerDegrees), scale);
    part.color = color;
    // The part holds a bare pointer, so the shared one is kept alongside it for Build.
    meshes.push_back(std::move(mesh));
    parts.push_back(part);
}

std::shared_ptr<engine::Mesh> MeshParts::Build() const {
    return engine::Mesh::Merge(parts);
}
