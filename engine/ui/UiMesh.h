#pragma once

#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "engine/render/UiBatch.h"

#include <cstdint>
#include <vector>

namespace engine {

/// The triangles of one interface element, in its own rectangle's space until the canvas places them.
struct UiMesh {
    std::vector<UiVertex> vertices;
    std::vector<std::uint16_t> indices;

    void Clear() {
        vertices.clear();
        indices.clear();
    }
    bool empty() const { return indices.empty(); }
    std::uint16_t AddVertex(Vector2 position, Vector2 uv, Color color) {
        vertices.push_back({position, uv, color});
        return static_cast<std::uint16_t>(vertices.size() - 1);
    }
    void AddTriangle(std::uint16_t a, std::uint16_t b, std::uint16_t c) {
        indices.insert(indices.end(), {a, b, c});
    }
    /// A quad from its lower-left and upper-right corners; the picture's top-left and bottom-right uv.
    void AddQuad(Vector2 min, Vector2 max, Vector2 uvTopLeft, Vector2 uvBottomRight, Color color) {
        std::uint16_t a = AddVertex(min, {uvTopLeft.x, uvBottomRight.y}, color);
        std::uint16_t b = AddVertex({max.x, min.y}, uvBottomRight, color);
        std::uint16_t c = AddVertex(max, {uvBottomRight.x, uvTopLeft.y}, color);
        std::uint16_t d = AddVertex({min.x, max.y}, uvTopLeft, color);
        AddTriangle(a, b, c);
        AddTriangle(a, c, d);
    }
};

} // namespace engine
