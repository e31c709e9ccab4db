/*
 * Turns a cloth's vertices into a tube for the net's renderer. Build works out the rings, pattern
 * coordinates and triangles once from the cloth's rest mesh; LateUpdate then refreshes only the
 * positions, and only when the cloth's version has changed. Both rely on vertices being stored
 * ring by ring, segments to a ring.
 */
#include "content/NetDrawer.h"

#include "engine/physics/Cloth.h"
#include "engine/render/ClothRenderer.h"

void NetDrawer::Start() {
    Build();
}

void NetDrawer::Build() {
    if (!cloth || !netRenderer || segments < 3) {
        return;
    }
    const std::vector<engine::Vector3>& rest = cloth->mesh().vertices;
    rings = static_cast<int>(rest.size()) / segments;
    // One extra column repeats each ring's first vertex.
    int width = segments + 1;
    positions.assign(static_cast<std::size_t>(rings * width), {});
    uvs.clear();
    for (int r = 0; r < rings; ++r) {
        // Every other ring of the net is turned half a segment; the pattern follows it.
        float twist = (r % 2) * 0.5f;
        for (int s = 0; s < width; ++s) {
            uvs.push_back({static_cast<float>(s) + twist, static_cast<float>(r)});
        }
    }
    indices.clear();
    for (int r = 0; r + 1 < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            auto a = static_cast<std::uint32_t>(r * width + s);
            auto b = a + 1;
            auto c = static_cast<std::uint32_t>((r + 1) * width + s);
            auto d = c + 1;
            indices.insert(indices.end(), {a, c, b, b, c, d});
        }
    }
    netRenderer->SetPositionsInWorldSpace(false);
    // Clearing this makes the LateUpdate below draw even if the version is unchanged.
    drawn = false;
    LateUpdate();
}

void NetDrawer::LateUpdate() {
    if (!cloth || !netRenderer || rings == 0) {
        return;
    }
    const std::vector<engine::Vector3>& now = cloth->vertices();
    int width = segments + 1;
    if (static_cast<int>(now.size()) < rings * segments || (drawn && cloth->version() == drawnVersion)) {
        return;
    }
    drawn = true;
    drawnVersion = cloth->version();
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < width; ++s) {
            // With 16 segments, column 16 wraps to vertex 0 but keeps its own pattern coordinate,
            // 16, so the pattern does not run backwards across the seam.
            positions[static_cast<std::size_t>(r * width + s)] =
                now[static_cast<std::size_t>(r * segments + s % segments)];
        }
    }
    netRenderer->SetGeometry(positions, indices, uvs);
}
