/*
 * Rebuilds a mesh as several tinted, shifted copies followed by the original; ModifyMesh asks for
 * a single copy at effectDistance.
 */
#include "engine/ui/Shadow.h"

#include <limits>

namespace engine {

void Shadow::AddCopies(UiMesh& mesh, const Vector2* offsets, int offsetCount) const {
    if (!isActiveAndEnabled() || mesh.empty()) {
        return;
    }
    std::size_t vertexCount = mesh.vertices.size();
    // Indices are 16 bits wide, so a mesh that would outgrow them keeps its original form without
    // a shadow: with one offset, 32767 vertices still pass.
    if (vertexCount * static_cast<std::size_t>(offsetCount + 1) > std::numeric_limits<std::uint16_t>::max()) {
        return;
    }
    UiMesh out;
    out.vertices.reserve(vertexCount * static_cast<std::size_t>(offsetCount + 1));
    out.indices.reserve(mesh.indices.size() * static_cast<std::size_t>(offsetCount + 1));
    for (int copy = 0; copy <= offsetCount; ++copy) {
        auto base = static_cast<std::uint16_t>(out.vertices.size());
        for (const UiVertex& v : mesh.vertices) {
            // The last round adds the original unchanged; later triangles are painted over earlier
            // ones, which keeps the copies beneath.
            if (copy == offsetCount) {
                out.vertices.push_back(v);
                continue;
            }
            Color c = effectColor;
            if (useGraphicAlpha) {
                c.a *= v.color.a;
            }
            out.vertices.push_back({v.position + offsets[copy], v.uv, c});
        }
        for (std::uint16_t index : mesh.indices) {
            out.indices.push_back(static_cast<std::uint16_t>(base + index));
        }
    }
    mesh = std::move(out);
}

void Shadow::ModifyMesh(UiMesh& mesh) const {
    AddCopies(mesh, &effectDistance, 1);
}

} // namespace engine
