/*
 * Builds triangle meshes and keeps their bounds, normals and GPU handles in order. Most shapes
 * describe their surface as a function of (u, v) that AddGrid samples; AddDisc adds flat caps, and
 * RoundedBox lays out six grids of its own. Each builder ends in Finish, which corrects the
 * winding from the vertex normals, so a builder must set outward normals but may list corners in
 * either order. Code that edits vertices later has to call MarkChanged to refresh the bounds and
 * the version.
 */
#include "engine/render/Mesh.h"

#include "engine/core/Mathf.h"
#include "engine/render/internal/GpuContext.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace engine {

namespace {

using Mathf::PI;

// Turns every triangle so that its face normal agrees with its vertices' normals: shapes are built
// without minding the order of corners, and a mirrored part of a merge stays front-facing.
void FixWinding(Mesh& mesh) {
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const MeshVertex& a = mesh.vertices[mesh.indices[i]];
        const MeshVertex& b = mesh.vertices[mesh.indices[i + 1]];
        const MeshVertex& c = mesh.vertices[mesh.indices[i + 2]];
        Vector3 face = Vector3::Cross(b.position - a.position, c.position - a.position);
        // A negative dot product means the face looks away from its own normals, and swapping two
        // corners turns it round. A triangle without area gives zero and is left alone.
        if (Vector3::Dot(face, a.normal + b.normal + c.normal) < 0.0f) {
            std::swap(mesh.indices[i + 1], mesh.indices[i + 2]);
        }
    }
}

// A grid of (columns + 1) x (rows + 1) vertices from a function of (u, v) in [0, 1].
void AddGrid(Mesh& mesh, int columns, int rows, const std::function<void(float, float, MeshVertex&)>& place) {
    auto base = static_cast<std::uint32_t>(mesh.vertices.size());
    // Both loops include the end value: on a closed shape the last column repeats the positions of
    // the first, but with u = 1 instead of 0, so the texture does not run backwards across the
    // seam.
    for (int r = 0; r <= rows; ++r) {
        for (int c = 0; c <= columns; ++c) {
            MeshVertex v;
            float u = static_cast<float>(c) / columns;
            float w = static_cast<float>(r) / rows;
            v.uv = {u, w};
            place(u, w, v);
            mesh.vertices.push_back(v);
        }
    }
    // With 3 columns each row has 4 vertices, so at(1, 2) is base + 9.
    auto at = [&](int c, int r) { return base + static_cast<std::uint32_t>(r * (columns + 1) + c); };
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            mesh.indices.insert(mesh.indices.end(), {at(c, r), at(c + 1, r), at(c + 1, r + 1)});
            mesh.indices.insert(mesh.indices.end(), {at(c, r), at(c + 1, r + 1), at(c, r + 1)});
        }
    }
}

// A flat disc in the xz plane at height y facing up or down.
void AddDisc(Mesh& mesh, float radius, float y, bool up, int segments) {
    auto centre = static_cast<std::uint32_t>(mesh.vertices.size());
    Vector3 normal = up ? Vector3::up() : Vector3::down();
    mesh.vertices.push_back({{0, y, 0}, normal, {0.5f, 0.5f}, Color::white()});
    // The first rim point is repeated at the end, which lets the last triangle use centre + 2 + s
    // without wrapping round.
    for (int s = 0; s <= segments; ++s) {
        float a = 2 * PI * s / segments;
        float x = std::cos(a), z = std::sin(a);
        mesh.vertices.push_back(
            {{x * radius, y, z * radius}, normal, {0.5f + x * 0.5f, 0.5f - z * 0.5f}, Color::white()});
    }
    for (int s = 0; s < segments; ++s) {
        mesh.indices.insert(mesh.indices.end(), {centre, centre + 1 + s, centre + 2 + s});
    }
}

std::shared_ptr<Mesh> Finish(Mesh&& mesh, const char* name) {
    FixWinding(mesh);
    mesh.name = name;
    mesh.MarkChanged();
    return std::make_shared<Mesh>(std::move(mesh));
}

// The transposed inverse keeps normals perpendicular under uneven scaling. Stretching x by 2 turns
// the surface direction (1, -1, 0) into (2, -1, 0), and the normal (1, 1, 0) becomes (0.5, 1, 0),
// still at right angles. Lengths change, so the caller has to normalise.
Matrix4x4 NormalMatrix(const Matrix4x4& m) {
    Matrix4x4 inverse = m.Inverse();
    Matrix4x4 t;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            t(r, c) = inverse(c, r);
        }
    }
    return t;
}

} // namespace

Mesh::Mesh(std::vector<MeshVertex> v, std::vector<std::uint32_t> i)
    : vertices(std::move(v)), indices(std::move(i)) {
    MarkChanged();
}

// GPU handles are not copied, since both meshes would otherwise release the same objects. The
// bounds come along, which saves a new pass over the vertices.
Mesh::Mesh(const Mesh& other)
    : vertices(other.vertices), indices(other.indices), name(other.name), dynamic(other.dynamic),
      meshBounds(other.meshBounds) {}

Mesh::~Mesh() {
    ReleaseGpu();
}

void Mesh::ReleaseGpu() {
    if (gpuVertexArray) {
        detail::ReleaseGpuVertexArray(gpuVertexArray, gpuContext);
        detail::ReleaseGpuBuffers(gpuBuffers, 2, gpuContext);
    }
    // Cleared handles make a second call do nothing, so the destructor may follow an explicit
    // release.
    gpuVertexArray = 0;
    gpuBuffers[0] = gpuBuffers[1] = 0;
}

void Mesh::MarkChanged() {
    ++contentVersion;
    if (vertices.empty()) {
        meshBounds = {};
        return;
    }
    // Starting from a real vertex rather than zero keeps the origin out of the box: points at x =
    // 5 and x = 7 give 5 to 7, not 0 to 7.
    meshBounds.min = meshBounds.max = vertices.front().position;
    for (const MeshVertex& v : vertices) {
        meshBounds.min = {std::min(meshBounds.min.x, v.position.x), std::min(meshBounds.min.y, v.position.y),
                          std::min(meshBounds.min.z, v.position.z)};
        meshBounds.max = {std::max(meshBounds.max.x, v.position.x), std::max(meshBounds.max.y, v.position.y),
                          std::max(meshBounds.max.z, v.position.z)};
    }
}

void Mesh::RecalculateNormals() {
    for (MeshVertex& v : vertices) {
        v.normal = Vector3::zero();
    }
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        std::uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) {
            continue;
        }
        // Left unnormalised on purpose: the length is twice the triangle's area, so larger faces
        // weigh more in the average. The direction follows the winding, so reversed triangles give
        // reversed normals.
        Vector3 face = Vector3::Cross(vertices[b].position - vertices[a].position,
                                      vertices[c].position - vertices[a].position);
        vertices[a].normal += face;
        vertices[b].normal += face;
        vertices[c].normal += face;
    }
    for (MeshVertex& v : vertices) {
        v.normal = v.normal.normalized();
    }
    MarkChanged();
}

// A zero radius switches rounding off, leaving four vertices per face, each with that face's flat
// normal.
std::shared_ptr<Mesh> Mesh::Box(const Vector3& size) {
    return RoundedBox(size, 0.0f, 1);
}

std::shared_ptr<Mesh> Mesh::RoundedBox(const Vector3& size, float radius, int segments) {
    Vector3 half = size * 0.5f;
    radius = std::clamp(radius, 0.0f, std::min({half.x, half.y, half.z}));
    segments = radius > 0.0f ? std::max(1, segments) : 0;
    // Grid coordinates along an axis: finer in the rounded bands at both ends.
    auto coordinates = [&](float h) {
        // With h = 1, radius = 0.25 and one segment this gives -1, -0.75, 0.75, 1. When radius
        // equals h, both bands meet at 0 and the comparison with the last entry drops the
        // duplicate. Without rounding only -h and h remain.
        std::vector<float> list;
        for (int k = 0; k <= segments; ++k) {
            list.push_back(-h + radius * k / std::max(1, segments));
        }
        for (int k = 0; k <= segments; ++k) {
            float c = h - radius + radius * k / std::max(1, segments);
            if (c > list.back() + 1e-6f) {
                list.push_back(c);
            }
        }
        if (list.size() < 2) {
            list = {-h, h};
        }
        return list;
    };
    // The rounded surface lies exactly radius away from this smaller box.
    Vector3 inner = half - Vector3::one() * radius;
    Mesh mesh;
    struct Face {
        int axis;
        float sign;
    };
    const Face faces[6] = {{0, 1}, {0, -1}, {1, 1}, {1, -1}, {2, 1}, {2, -1}};
    for (const Face& face : faces) {
        // The other two axes in cyclic order: axis 1 gives 2 and 0. Opposite faces are indexed
        // alike, so those with sign -1 come out reversed until FixWinding turns them.
        int ua = (face.axis + 1) % 3, va = (face.axis + 2) % 3;
        auto uc = coordinates(half[ua]);
        auto vc = coordinates(half[va]);
        auto base = static_cast<std::uint32_t>(mesh.vertices.size());
        for (std::size_t j = 0; j < vc.size(); ++j) {
            for (std::size_t i = 0; i < uc.size(); ++i) {
                float p[3];
                p[face.axis] = half[face.axis] * face.sign;
                p[ua] = uc[i];
                p[va] = vc[j];
                Vector3 point(p[0], p[1], p[2]);
                // The nearest point of the inner box; the direction from it to the grid point is
                // the normal. For a cube of side 2 with radius 0.5, the corner (1, 1, 1) has its
                // core at (0.5, 0.5, 0.5) and is pulled in to about 0.79 on each axis.
                Vector3 core(std::clamp(point.x, -inner.x, inner.x), std::clamp(point.y, -inner.y, inner.y),
                             std::clamp(point.z, -inner.z, inner.z));
                float n[3] = {0, 0, 0};
                n[face.axis] = face.sign;
                Vector3 normal = radius > 0.0f ? (point - core).normalized() : Vector3(n[0], n[1], n[2]);
                Vector3 position = radius > 0.0f ? core + normal * radius : point;
                float u = (uc[i] + half[ua]) / (2 * half[ua]);
                float v = (vc[j] + half[va]) / (2 * half[va]);
                mesh.vertices.push_back({position, normal, {u, 1.0f - v}, Color::white()});
            }
        }
        auto at = [&](std::size_t i, std::size_t j) {
            return base + static_cast<std::uint32_t>(j * uc.size() + i);
        };
        for (std::size_t j = 0; j + 1 < vc.size(); ++j) {
            for (std::size_t i = 0; i + 1 < uc.size(); ++i) {
                mesh.indices.insert(mesh.indices.end(), {at(i, j), at(i + 1, j), at(i + 1, j + 1)});
                mesh.indices.insert(mesh.indices.end(), {at(i, j), at(i + 1, j + 1), at(i, j + 1)});
            }
        }
    }
    return Finish(std::move(mesh), radius > 0.0f ? "RoundedBox" : "Box");
}

std::shared_ptr<Mesh> Mesh::Sphere(float radius, int segments, int rings) {
    segments = std::max(3, segments);
    rings = std::max(2, rings);
    Mesh mesh;
    AddGrid(mesh, segments, rings, [&](float u, float v, MeshVertex& vertex) {
        float theta = u * 2 * PI, phi = v * PI;
        Vector3 n(std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta));
        vertex.normal = n;
        vertex.position = n * radius;
    });
    return Finish(std::move(mesh), "Sphere");
}

std::shared_ptr<Mesh> Mesh::Capsule(float radius, float height, int segments, int rings) {
    segments = std::max(3, segments);
    rings = std::max(1, rings);
    // Half the length of the straight side; a height of 2 * radius or less gives zero, and the
    // shape becomes a sphere.
    float straight = std::max(0.0f, height - 2 * radius) * 0.5f;
    Mesh mesh;
    // Rings of the top cap, the side, and the bottom cap as one grid; the side is a single band.
    int rows = rings * 2 + 1;
    AddGrid(mesh, segments, rows, [&](float u, float v, MeshVertex& vertex) {
        // v arrives as row / rows in floating point, so rounding recovers the row where truncation
        // could land one short.
        int row = static_cast<int>(std::lround(v * rows));
        float phi;
        float offset;
        // With 4 rings there are 9 bands. Rows 4 and 5 both have phi at 90 degrees, but one sits
        // at +straight and the other at -straight, so the band between them is the side.
        if (row <= rings) {
            phi = 0.5f * PI * row / rings;
            offset = straight;
        } else {
            phi = 0.5f * PI + 0.5f * PI * (row - rings - 1) / rings;
            offset = -straight;
        }
        float theta = u * 2 * PI;
        Vector3 n(std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta));
        vertex.normal = n;
        vertex.position = n * radius + Vector3(0, offset, 0);
    });
    return Finish(std::move(mesh), "Capsule");
}

std::shared_ptr<Mesh> Mesh::Cylinder(float radius, float height, int segments) {
    segments = std::max(3, segments);
    float h = height * 0.5f;
    Mesh mesh;
    AddGrid(mesh, segments, 1, [&](float u, float v, MeshVertex& vertex) {
        float theta = u * 2 * PI;
        Vector3 n(std::cos(theta), 0, std::sin(theta));
        vertex.normal = n;
        vertex.position = n * radius + Vector3(0, h - v * height, 0);
    });
    // The caps bring their own rim vertices, so their vertical normals do not mix with the wall's
    // horizontal ones and the edge stays sharp.
    AddDisc(mesh, radius, h, true, segments);
    AddDisc(mesh, radius, -h, false, segments);
    return Finish(std::move(mesh), "Cylinder");
}

std::shared_ptr<Mesh> Mesh::Cone(float radius, float height, int segments) {
    segments = std::max(3, segments);
    float h = height * 0.5f;
    // The angle between axis and side also tilts the normal: radius 3 and height 4 give 0.8
    // outwards and 0.6 up, at right angles to a side that runs 3 out and 4 down.
    float slope = std::atan2(radius, height);
    Mesh mesh;
    AddGrid(mesh, segments, 1, [&](float u, float v, MeshVertex& vertex) {
        float theta = u * 2 * PI;
        Vector3 around(std::cos(theta), 0, std::sin(theta));
        vertex.normal = (around * std::cos(slope) + Vector3(0, std::sin(slope), 0)).normalized();
        vertex.position = around * (radius * v) + Vector3(0, h - v * height, 0);
    });
    AddDisc(mesh, radius, -h, false, segments);
    return Finish(std::move(mesh), "Cone");
}

std::shared_ptr<Mesh> Mesh::Torus(float radius, float tubeRadius, int segments, int sides) {
    segments = std::max(3, segments);
    sides = std::max(3, sides);
    Mesh mesh;
    AddGrid(mesh, segments, sides, [&](float u, float v, MeshVertex& vertex) {
        float theta = u * 2 * PI, phi = v * 2 * PI;
        Vector3 around(std::cos(theta), 0, std::sin(theta));
        Vector3 n = around * std::cos(phi) + Vector3(0, std::sin(phi), 0);
        vertex.normal = n;
        // Measured from the axis, the surface reaches radius + tubeRadius at phi = 0 and radius -
        // tubeRadius half a turn later.
        vertex.position = around * radius + n * tubeRadius;
    });
    return Finish(std::move(mesh), "Torus");
}

std::shared_ptr<Mesh> Mesh::Quad(float width, float height) {
    Mesh mesh;
    AddGrid(mesh, 1, 1, [&](float u, float v, MeshVertex& vertex) {
        vertex.normal = Vector3::back();
        vertex.position = {(u - 0.5f) * width, (0.5f - v) * height, 0};
    });
    return Finish(std::move(mesh), "Quad");
}

std::shared_ptr<Mesh> Mesh::Plane(float width, float depth, int subdivisions) {
    subdivisions = std::max(1, subdivisions);
    Mesh mesh;
    AddGrid(mesh, subdivisions, subdivisions, [&](float u, float v, MeshVertex& vertex) {
        vertex.normal = Vector3::up();
        // v = 0 lies on the +z edge, the same orientation AddDisc gives its texture coordinates.
        vertex.position = {(u - 0.5f) * width, 0, (0.5f - v) * depth};
    });
    return Finish(std::move(mesh), "Plane");
}

std::shared_ptr<Mesh> Mesh::Merge(std::initializer_list<Part> parts) {
    return Merge(std::span<const Part>(parts.begin(), parts.size()));
}

std::shared_ptr<Mesh> Mesh::Merge(std::span<const Part> parts) {
    Mesh mesh;
    std::size_t vertices = 0, indices = 0;
    for (const Part& part : parts) {
        if (part.mesh) {
            vertices += part.mesh->vertices.size();
            indices += part.mesh->indices.size();
        }
    }
    mesh.vertices.reserve(vertices);
    mesh.indices.reserve(indices);
    for (const Part& part : parts) {
        if (!part.mesh) {
            continue;
        }
        auto base = static_cast<std::uint32_t>(mesh.vertices.size());
        Matrix4x4 normalMatrix = NormalMatrix(part.transform);
        // Vertices are taken by value, so the source mesh stays unchanged and can appear in
        // several parts.
        for (MeshVertex v : part.mesh->vertices) {
            v.position = part.transform.MultiplyPoint(v.position);
            v.normal = normalMatrix.MultiplyVector(v.normal).normalized();
            v.color = v.color * part.color;
            mesh.vertices.push_back(v);
        }
        for (std::uint32_t index : part.mesh->indices) {
            // Part indices count from zero: after a first part of 24 vertices, index 0 of the
            // second becomes 24.
            mesh.indices.push_back(base + index);
        }
    }
    return Finish(std::move(mesh), "Merged");
}

} // namespace engine
