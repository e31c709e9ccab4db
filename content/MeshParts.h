#pragma once

#include "engine/core/Color.h"
#include "engine/core/Vector3.h"
#include "engine/render/Mesh.h"

#include <memory>
#include <vector>

/// Builds one mesh out of coloured shapes, each placed in the mesh's own space: a head with its eyes and
/// hair, a hoop's board with its frame. One mesh draws in one call, with a vertex-coloured material.
class MeshParts {
public:
    /// Degrees for the rotation.
    void Add(std::shared_ptr<engine::Mesh> mesh, const engine::Vector3& position, const engine::Color& color,
             const engine::Vector3& eulerDegrees = {}, const engine::Vector3& scale = engine::Vector3::one());
    bool empty() const { return parts.empty(); }
    std::shared_ptr<engine::Mesh> Build() const;

private:
    std::vector<std::shared_ptr<engine::Mesh>> meshes;
    std::vector<engine::Mesh::Part> parts;
};

/// Colour from 0xRRGGBB.
inline engine::Color Rgb(unsigned rgb) {
    return engine::Color::Hex(rgb);
}
