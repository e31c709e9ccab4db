/*
 * Builds an image's triangles in two stages: AddSprite lays down one quad or up to nine, then
 * ApplyFill cuts them when the image is a filled one. A fill is described as one or two convex
 * regions, each a list of half-planes, and ClipMesh cuts every triangle to each region in turn.
 * Because the finished mesh is cut and its uvs are interpolated at the cuts, the picture stays in
 * place as the amount changes instead of being squeezed.
 */
#include "engine/ui/Image.h"

#include "engine/core/Mathf.h"
#include "engine/core/RectTransform.h"
#include "engine/render/Texture.h"
#include "engine/ui/Sprite.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Keeps the points p with normal . p <= limit.
struct HalfPlane {
    Vector2 normal;
    float limit;
    float Distance(Vector2 p) const { return Vector2::Dot(normal, p) - limit; }
};

UiVertex Mix(const UiVertex& a, const UiVertex& b, float t) {
    return {Vector2::Lerp(a.position, b.position, t), Vector2::Lerp(a.uv, b.uv, t),
            Color::Lerp(a.color, b.color, t)};
}

std::vector<UiVertex> ClipPolygon(const std::vector<UiVertex>& polygon, const HalfPlane& plane) {
    std::vector<UiVertex> out;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const UiVertex& a = polygon[i];
        const UiVertex& b = polygon[(i + 1) % polygon.size()];
        float da = plane.Distance(a.position);
        float db = plane.Distance(b.position);
        if (da <= 0.0f) {
            out.push_back(a);
        }
        // Strict signs skip an edge that only touches the line, since that corner is already kept
        // by the test above. With da = -1 and db = 3 the cut lies at t = -1 / -4 = 0.25 of the way
        // from a to b.
        if ((da < 0.0f && db > 0.0f) || (da > 0.0f && db < 0.0f)) {
            out.push_back(Mix(a, b, da / (da - db)));
        }
    }
    return out;
}

// Cuts every triangle of `mesh` to the convex region inside all the planes, adding the pieces to `out`.
void ClipMesh(const UiMesh& mesh, const std::vector<HalfPlane>& planes, UiMesh& out) {
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        std::vector<UiVertex> polygon{mesh.vertices[mesh.indices[i]], mesh.vertices[mesh.indices[i + 1]],
                                      mesh.vertices[mesh.indices[i + 2]]};
        for (const HalfPlane& plane : planes) {
            polygon = ClipPolygon(polygon, plane);
            // Under three corners no area is left, so the remaining planes are skipped, and the
            // same test after the loop drops the piece.
            if (polygon.size() < 3) {
                break;
            }
        }
        if (polygon.size() < 3) {
            continue;
        }
        auto first = static_cast<std::uint16_t>(out.vertices.size());
        out.vertices.insert(out.vertices.end(), polygon.begin(), polygon.end());
        // The piece is convex, so a fan from its first corner covers it: five corners give 0-1-2,
        // 0-2-3 and 0-3-4.
        for (std::size_t k = 1; k + 1 < polygon.size(); ++k) {
            out.AddTriangle(first, static_cast<std::uint16_t>(first + k),
                            static_cast<std::uint16_t>(first + k + 1));
        }
    }
}

Vector2 Direction(float angle) {
    return {std::cos(angle), std::sin(angle)};
}

// The wedge swept counter-clockwise from angle a0 to a1 (at most half a turn) around `centre`.
std::vector<HalfPlane> Wedge(Vector2 centre, float a0, float a1) {
    Vector2 d0 = Direction(a0);
    Vector2 d1 = Direction(a1);
    // Left of d0: cross(d0, p) >= 0, i.e. (d0.y, -d0.x) . p <= 0; right of d1 likewise.
    Vector2 n0{d0.y, -d0.x};
    Vector2 n1{-d1.y, d1.x};
    // Dotting the normals with the centre moves both edges from the origin to pass through it. At
    // exactly half a turn the two planes coincide and leave one half.
    return {{n0, Vector2::Dot(n0, centre)}, {n1, Vector2::Dot(n1, centre)}};
}

} // namespace

std::shared_ptr<Texture> Image::mainTexture() const {
    return sprite ? sprite->texture() : nullptr;
}

void Image::AddSprite(UiMesh& mesh, const Sprite* sprite, const Rect& rect, bool sliced, bool fillCenter,
                      float borderScale, Color color) {
    if (!sprite) {
        mesh.AddQuad({rect.xMin(), rect.yMin()}, {rect.xMax(), rect.yMax()}, {0, 0}, {1, 1}, color);
        return;
    }
    const SpriteBorder& border = sprite->border();
    if (!sliced || border.empty()) {
        mesh.AddQuad({rect.xMin(), rect.yMin()}, {rect.xMax(), rect.yMax()}, sprite->Uv({0, 1}),
                     sprite->Uv({1, 0}), color);
        return;
    }
    // Turns border pixels into rectangle units: at 100 pixels per unit and a scale of 2, a 40
    // pixel border becomes 0.2. The lower bound keeps a zero scale from dividing by zero.
    float unit = 1.0f / (sprite->pixelsPerUnit() * std::max(1e-3f, borderScale));
    float left = border.left * unit, right = border.right * unit;
    float bottom = border.bottom * unit, top = border.top * unit;
    // A rectangle smaller than its borders shrinks them alike, so corners stay round.
    if (left + right > rect.width && left + right > 0.0f) {
        // Borders of 30 and 10 in a width of 20 give k = 0.5 and become 15 and 5; the middle
        // column then has no width and is skipped below.
        float k = rect.width / (left + right);
        left *= k;
        right *= k;
    }
    if (bottom + top > rect.height && bottom + top > 0.0f) {
        float k = rect.height / (bottom + top);
        bottom *= k;
        top *= k;
    }
    const Rect& px = sprite->pixelRect();
    float xs[4] = {rect.xMin(), rect.xMin() + left, rect.xMax() - right, rect.xMax()};
    float ys[4] = {rect.yMin(), rect.yMin() + bottom, rect.yMax() - top, rect.yMax()};
    // The uv cuts use the original border pixels, not the scaled sizes, so a shrunken corner still
    // shows all of its art.
    float us[4] = {0.0f, border.left / px.width, 1.0f - border.right / px.width, 1.0f};
    float vs[4] = {0.0f, border.bottom / px.height, 1.0f - border.top / px.height, 1.0f};
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x) {
            if ((x == 1 && y == 1 && !fillCenter) || xs[x + 1] <= xs[x] || ys[y + 1] <= ys[y]) {
                continue;
            }
            // The first uv belongs to the upper edge and the second to the lower one, hence vs[y +
            // 1] before vs[y].
            mesh.AddQuad({xs[x], ys[y]}, {xs[x + 1], ys[y + 1]}, sprite->Uv({us[x], vs[y + 1]}),
                         sprite->Uv({us[x + 1], vs[y]}), color);
        }
    }
}

void Image::ApplyFill(UiMesh& mesh, const Rect& rect, FillMethod method, int origin, float amount,
                      bool clockwise) {
    amount = Mathf::Clamp01(amount);
    if (amount >= 1.0f) {
        return;
    }
    // The triangles move to a source mesh so the cut pieces can be written back into the caller's.
    // An amount of zero returns with that mesh left empty, so nothing is drawn.
    UiMesh source = std::move(mesh);
    mesh.Clear();
    if (amount <= 0.0f) {
        return;
    }
    std::vector<std::vector<HalfPlane>> regions;
    switch (method) {
    case FillMethod::Horizontal:
        if (origin == ORIGIN_RIGHT) {
            // Keeping x >= limit is written as -x <= -limit: for x from 0 to 100 and an amount of
            // 0.25, the part from 75 on stays.
            regions.push_back({{{-1, 0}, -(rect.xMax() - rect.width * amount)}});
        } else {
            regions.push_back({{{1, 0}, rect.xMin() + rect.width * amount}});
        }
        break;
    case FillMethod::Vertical:
        if (origin == ORIGIN_TOP) {
            regions.push_back({{{0, -1}, -(rect.yMax() - rect.height * amount)}});
        } else {
            regions.push_back({{{0, 1}, rect.yMin() + rect.height * amount}});
        }
        break;
    case FillMethod::Radial360: {
        // Angles counter-clockwise from +x: the origins bottom, right, top and left.
        const float starts[4] = {-Mathf::PI * 0.5f, 0.0f, Mathf::PI * 0.5f, Mathf::PI};
        float start = starts[std::clamp(origin, 0, 3)];
        float sweep = amount * 2.0f * Mathf::PI;
        // A clockwise fill from `start` covers the same wedge as a counter-clockwise one ending there.
        float from = clockwise ? start - sweep : start;
        Vector2 centre = rect.center();
        float half = Mathf::PI;
        // A wedge wider than half a turn is not convex and cannot be one set of planes. An amount
        // of 0.75 is split into 180 and 90 degrees, which meet at an edge without overlapping, so
        // nothing is drawn twice.
        if (sweep <= half) {
            regions.push_back(Wedge(centre, from, from + sweep));
        } else {
            regions.push_back(Wedge(centre, from, from + half));
            regions.push_back(Wedge(centre, from + half, from + sweep));
        }
        break;
    }
    }
    for (const auto& planes : regions) {
        ClipMesh(source, planes, mesh);
    }
}

void Image::PopulateMesh(UiMesh& mesh) const {
    RectTransform* rt = rectTransform();
    if (!rt) {
        return;
    }
    Rect r = rt->rect();
    if (type == Type::Simple && preserveAspect && sprite && sprite->size().x > 0.0f &&
        sprite->size().y > 0.0f) {
        float aspect = sprite->size().x / sprite->size().y;
        // A square sprite in a 200 by 100 rectangle has 2 > 1, so the width drops to 100 and stays
        // centred; a rectangle too tall loses height instead.
        if (r.width / std::max(1e-6f, r.height) > aspect) {
            float w = r.height * aspect;
            r = Rect(r.center().x - w * 0.5f, r.y, w, r.height);
        } else {
            float h = r.width / aspect;
            r = Rect(r.x, r.center().y - h * 0.5f, r.width, h);
        }
    }
    bool sliced = type == Type::Sliced || type == Type::Filled;
    AddSprite(mesh, sprite.get(), r, sliced, fillCenter, pixelsPerUnitMultiplier, drawColor());
    if (type == Type::Filled) {
        // The fill is measured over the same rectangle the sprite was laid on.
        ApplyFill(mesh, r, fillMethod, fillOrigin, fillAmount, fillClockwise);
    }
}

void Image::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!rt || !sprite) {
        return;
    }
    rt->SetSizeDelta(sprite->size());
}

} // namespace engine
