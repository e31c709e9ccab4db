/*
 * Makes sprites from given textures and paints white rounded shapes of its own. RoundedRect and
 * Circle turn a radius into a pixel size, hand RoundedTexture a painter to run later, and wrap the
 * result through Create. RoundedRect keeps what it made for reuse.
 */
#include "engine/ui/Sprite.h"

#include "engine/core/Log.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <vector>

namespace engine {

namespace {

// Coverage of a pixel by a rounded rectangle of half size (hw, hh) and corner radius r, centred at 0.
float RoundedCoverage(float x, float y, float hw, float hh, float r) {
    // A signed distance: q is measured from the centre of the nearest corner's circle, and the
    // distance is negative inside the shape and positive outside.
    float qx = std::fabs(x) - (hw - r);
    float qy = std::fabs(y) - (hh - r);
    float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    float distance = outside + std::min(std::max(qx, qy), 0.0f) - r;
    // Fades over one pixel across the outline: a distance of 0 gives half coverage, -0.5 full and
    // 0.5 none.
    return std::clamp(0.5f - distance, 0.0f, 1.0f);
}

// Painted when first drawn: a run without a window lays its panels out and never paints one.
std::shared_ptr<Texture> RoundedTexture(int side, float radiusPixels) {
    if (side <= 0) {
        return nullptr;
    }
    return Texture::Later(
        side, side,
        [side, radiusPixels] {
            // The painter may run long after this function returned, so it captures its two
            // numbers by value.
            std::vector<std::uint8_t> rgba(static_cast<std::size_t>(side) * side * 4);
            float half = side * 0.5f;
            for (int y = 0; y < side; ++y) {
                for (int x = 0; x < side; ++x) {
                    float coverage =
                        RoundedCoverage(x + 0.5f - half, y + 0.5f - half, half, half, radiusPixels);
                    std::size_t i = (static_cast<std::size_t>(y) * side + x) * 4;
                    // Colour stays white even where alpha is 0, so filtering at the rim brings in
                    // no dark fringe.
                    rgba[i] = rgba[i + 1] = rgba[i + 2] = 255;
                    rgba[i + 3] = static_cast<std::uint8_t>(std::lround(coverage * 255.0f));
                }
            }
            return Texture::FromPixels(side, side, std::move(rgba));
        },
        false);
}

} // namespace

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, SpriteBorder border,
                                       float pixelsPerUnit, Rect pixels) {
    if (!texture) {
        return nullptr;
    }
    auto sprite = std::make_shared<Sprite>();
    // An empty `pixels` means the whole texture; pixelRect then asks the picture for its size on
    // each call.
    sprite->whole = pixels.width <= 0.0f || pixels.height <= 0.0f;
    sprite->picture = std::move(texture);
    sprite->pixels = pixels;
    sprite->borders = border;
    // size() divides by the density, so it has to be positive.
    if (pixelsPerUnit <= 0.0f) {
        Log::Warning("A sprite needs a positive number of pixels a unit; using 1");
        pixelsPerUnit = 1.0f;
    }
    sprite->density = pixelsPerUnit;
    return sprite;
}

std::shared_ptr<Sprite> Sprite::RoundedRect(float radius, float pixelsPerUnit) {
    radius = std::max(0.5f, radius);
    pixelsPerUnit = std::max(0.25f, pixelsPerUnit);
    // Rounded panels are made once per radius and shared.
    static std::map<std::pair<float, float>, std::shared_ptr<Sprite>> made;
    // The key is built after the limits are applied, so radii of 0.1 and 0.5 share one sprite.
    auto key = std::make_pair(radius, pixelsPerUnit);
    if (auto it = made.find(key); it != made.end()) {
        return it->second;
    }
    float radiusPixels = radius * pixelsPerUnit;
    // Radius 8 at 3 pixels a unit is 24 pixels, so side is 52 and the border below is 25. That
    // covers the whole corner and leaves 2 solid pixels in the middle to stretch.
    int side = static_cast<int>(std::ceil(radiusPixels)) * 2 + 4;
    std::shared_ptr<Texture> texture = RoundedTexture(side, radiusPixels);
    if (!texture) {
        return nullptr;
    }
    texture->name = "rounded panel";
    float border = std::floor(side * 0.5f) - 1.0f;
    auto sprite = Create(texture, {border, border, border, border}, pixelsPerUnit);
    made[key] = sprite;
    return sprite;
}

// Nothing is kept here: each call makes a new texture and sprite, so hold on to the result.
std::shared_ptr<Sprite> Sprite::Circle(float radius, float pixelsPerUnit) {
    radius = std::max(0.5f, radius);
    pixelsPerUnit = std::max(0.25f, pixelsPerUnit);
    int side = static_cast<int>(std::ceil(radius * pixelsPerUnit * 2.0f)) + 2;
    std::shared_ptr<Texture> texture = RoundedTexture(side, side * 0.5f - 1.0f);
    if (!texture) {
        return nullptr;
    }
    texture->name = "disc";
    return Create(texture, {}, pixelsPerUnit);
}

Rect Sprite::pixelRect() const {
    if (whole && picture) {
        return Rect(0, 0, static_cast<float>(picture->width()), static_cast<float>(picture->height()));
    }
    return pixels;
}

Vector2 Sprite::Uv(Vector2 point) const {
    float w = picture ? static_cast<float>(picture->width()) : 1.0f;
    float h = picture ? static_cast<float>(picture->height()) : 1.0f;
    Rect r = pixelRect();
    // Flips y, since points count up and rows count down. For pixels (10, 20, 100, 50) in a 200 by
    // 100 texture, the top left point (0, 1) gives (0.05, 0.2).
    return {(r.x + point.x * r.width) / w, (r.y + (1.0f - point.y) * r.height) / h};
}

} // namespace engine
