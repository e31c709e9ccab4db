/*
 * Hangs a small cloth net and checks that the mesh drawn for it matches the simulated cloth, once
 * with cloths moving and once with them still. HangNet wires cloth, renderer and drawer together
 * on one object, and the test then compares positions and watches the mesh version.
 */
#include "content/NetDrawer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Cloth.h"
#include "engine/render/ClothRenderer.h"
#include "engine/render/Mesh.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

constexpr int RINGS = 6;
constexpr int SEGMENTS = 10;

// Holds plain pointers to components of an object in the current world, so a Net must not be used
// after its TestWorld has gone.
struct Net {
    Cloth* cloth = nullptr;
    ClothRenderer* drawn = nullptr;
};

Net HangNet() {
    GameObject* object = GameObject::Create("Net");
    object->transform()->SetPosition({0, 5, 0});
    Net net;
    net.cloth = object->AddComponent<Cloth>();
    net.cloth->SetMesh(ClothMesh::Net(0.5f, 0.3f, 0.8f, RINGS, SEGMENTS));
    net.drawn = object->AddComponent<ClothRenderer>();
    auto* drawer = object->AddComponent<NetDrawer>();
    drawer->cloth = net.cloth;
    drawer->netRenderer = net.drawn;
    // Must equal the segment count given to the cloth mesh, since both sides index vertices by
    // ring times width.
    drawer->segments = SEGMENTS;
    return net;
}

} // namespace

// The drawn net follows the cloth vertex for vertex (with the seam doubled), and is left alone in the frames
// where the cloth did not move.
TEST(NetDrawer, DrawsTheClothWhereItIsAndOnlyRedrawsWhenItMoves) {
    for (bool moving : {true, false}) {
        SCOPED_TRACE(moving ? "moving" : "still");
        TestWorld world(1, {.moveCloths = moving});
        Net net = HangNet();
        world.StepSeconds(0.5f);
        const Mesh& mesh = *net.drawn->mesh();
        ASSERT_EQ(mesh.vertices.size(), static_cast<std::size_t>(RINGS * (SEGMENTS + 1)));
        const std::vector<Vector3>& now = net.cloth->vertices();
        for (int r = 0; r < RINGS; ++r) {
            for (int s = 0; s <= SEGMENTS; ++s) {
                // A drawn ring has 11 vertices, a cloth ring 10. For r = 2 and s = 10, drawn
                // vertex 32 is compared with cloth vertex 20, the start of the same ring.
                Vector3 drawn = mesh.vertices[static_cast<std::size_t>(r * (SEGMENTS + 1) + s)].position;
                Vector3 cloth = now[static_cast<std::size_t>(r * SEGMENTS + s % SEGMENTS)];
                ASSERT_LT(Vector3::Distance(drawn, cloth), 1e-6f) << "ring " << r << " segment " << s;
            }
        }
        std::uint64_t before = mesh.version();
        world.Step(3);
        EXPECT_EQ(mesh.version() != before, moving);
    }
}
