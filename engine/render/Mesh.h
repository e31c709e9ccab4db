#pragma once

// Triangles to draw: positions, normals, uv and colours, with procedural shapes and merging.
//
//   auto head = engine::Mesh::Sphere(0.5f);                       // radius 0.5, centred
//   auto body = engine::Mesh::Merge({{torso.get(), Matrix4x4::identity()},
//                                    {arm.get(), Matrix4x4::TRS({0.6f, 0, 0}, {}, Vector3::one()),
//                                    Color::red()}});
//   renderer->SetMesh(body);
//
// Front faces have their normal (b - a) x (c - a) pointing out, which in the engine's left-handed world
// (x right, y up, z forward) means clockwise as seen from outside. uv v runs from the top of the picture.
// Shapes are centred on the origin; the quad lies in the xy plane facing -z (towards a camera looking
// along +z), the plane in the xz plane facing +y. After changing vertices or indices call MarkChanged.

#include "engine/core/Color.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

struct MeshVertex {
    Vector3 position;
    Vector3 normal;
    Vector2 uv;
    Color color;
};

struct Bounds {
    Vector3 min;
    Vector3 max;
    Vector3 center() const { return (min + max) * 0.5f; }
    Vector3 size() const { return max - min; }
};

class Mesh {
public:
    struct Part {
        const Mesh* mesh = nullptr;
        Matrix4x4 transform;
        /// Multiplies the part's vertex colours.
        Color color = Color::white();
    };

    Mesh() = default;
    Mesh(std::vector<MeshVertex> vertices, std::vector<std::uint32_t> indices);
    ~Mesh();
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh&) = delete;

    /// A box of this size.
    static std::shared_ptr<Mesh> Box(const Vector3& size = Vector3::one());
    /// A box whose edges and corners are rounded by `radius` (at most half the smallest side).
    static std::shared_ptr<Mesh> RoundedBox(const Vector3& size, float radius, int segments = 4);
    static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 24, int rings = 16);
    /// Along y: `height` from end to end, including the two half-sphere caps.
    static std::shared_ptr<Mesh> Capsule(float radius = 0.5f, float height = 2.0f, int segments = 20,
                                         int rings = 6);
    /// Along y, with caps.
    static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 2.0f, int segments = 24);
    /// Along y, the point at +height/2, the base closed.
    static std::shared_ptr<Mesh> Cone(float radius = 0.5f, float height = 1.0f, int segments = 24);
    /// A ring in the xz plane: `radius` to the middle of the tube.
    static std::shared_ptr<Mesh> Torus(float radius = 0.5f, float tubeRadius = 0.1f, int segments = 32,
                                       int sides = 12);
    static std::shared_ptr<Mesh> Quad(float width = 1.0f, float height = 1.0f);
    static std::shared_ptr<Mesh> Plane(float width = 10.0f, float depth = 10.0f, int subdivisions = 1);
    /// One mesh of the parts, each moved by its transform and tinted by its colour.
    static std::shared_ptr<Mesh> Merge(std::span<const Part> parts);
    static std::shared_ptr<Mesh> Merge(std::initializer_list<Part> parts);

    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
    std::string name;

    /// Call after changing vertices or indices; refreshes the bounds and tells the renderer to upload again.
    void MarkChanged();
    /// Smooth normals from the triangles (shared vertices are averaged).
    void RecalculateNormals();
    const Bounds& bounds() const { return meshBounds; }
    std::size_t triangleCount() const { return indices.size() / 3; }
    std::uint64_t version() const { return contentVersion; }
    /// Drawn often with new vertices (text, cloth): kept in a buffer meant for updates.
    bool dynamic = false;

    // The renderer's copy.
    unsigned gpuVertexArray = 0;
    unsigned gpuBuffers[2] = {0, 0};
    std::uint64_t gpuVersion = 0;
    std::uint64_t gpuContext = 0;
    std::size_t gpuVertexCapacity = 0;
    std::size_t gpuIndexCapacity = 0;

private:
    void ReleaseGpu();

    Bounds meshBounds;
    std::uint64_t contentVersion = 1;
};

} // namespace engine
