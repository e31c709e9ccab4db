/*
 * Describes an axis-aligned rectangle from which edges, centre and containment are derived on
 * demand.
 */
#pragma once

#include "engine/core/Vector2.h"

namespace engine {

/// A rectangle given by its minimum corner, width and height.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float width, float height) : x(x), y(y), width(width), height(height) {}

    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    constexpr Vector2 size() const { return {width, height}; }
    // Minimum edges are inside and maximum edges outside: from x = 0 with width 10, 0 is in and 10
    // is not. Neighbours therefore share no point, and a zero-sized rectangle contains none.
    constexpr bool Contains(Vector2 p) const {
        return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
    }
    constexpr bool operator==(const Rect&) const = default;
};

} // namespace engine
