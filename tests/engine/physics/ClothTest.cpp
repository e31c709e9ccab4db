/*
 * Steps a net hung from a hoop in a fresh TestWorld and measures where its vertices end up.
 * HangNet builds the scene, and the other helpers boil the vertices down to one figure: a centre,
 * a lowest height or a stretch ratio. Vertices are kept in the net's local space, so anything
 * compared with world positions goes through TransformPoint first. Where an effect might show up
 * anyway, a test also runs the opposite case.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Cloth.h"
#include "engine/physics/Rigidbody.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace engine;

namespace {

// A net of 8 rings of 12 vertices, 0.9 long, hung from a ring at (0, 8, 0).
Cloth* HangNet(GameObject** ring = nullptr) {
    ConstructionScope build;
    GameObject* hoop = GameObject::Create("Ring");
    hoop->transform()->SetPosition({0, 8, 0});
    GameObject* net = GameObject::Create("Net", hoop->transform());
    auto* cloth = net->AddComponent<Cloth>();
    cloth->SetMesh(ClothMesh::Net(0.6f, 0.4f, 0.9f, 8, 12));
    if (ring) {
        *ring = hoop;
    }
    return cloth;
}

// Averages the vertices in world space. The cloth must have some, since the sum is divided by
// their count.
Vector3 WorldCentre(const Cloth& cloth) {
    Vector3 sum;
    for (const Vector3& v : cloth.vertices()) {
        sum += cloth.transform()->TransformPoint(v);
    }
    return sum / static_cast<float>(cloth.vertices().size());
}

float LowestY(const Cloth& cloth) {
    float lowest = 1e9f;
    for (const Vector3& v : cloth.vertices()) {
        lowest = std::min(lowest, cloth.transform()->TransformPoint(v).y);
    }
    return lowest;
}

// The largest distance of a free vertex from its nearest pin, over its rest distance from its nearest pin.
float WorstStretch(const Cloth& cloth) {
    const ClothMesh& mesh = cloth.mesh();
    float worst = 0.0f;
    for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
        // Pinned vertices are left out: their nearest pin is themselves, at rest distance 0, and
        // the ratio below would divide by zero.
        if (std::find(mesh.pinnedVertices.begin(), mesh.pinnedVertices.end(), static_cast<int>(i)) !=
            mesh.pinnedVertices.end()) {
            continue;
        }
        float rest = 1e9f;
        float now = 1e9f;
        // The two minimums are taken separately, so the nearest pin now need not be the nearest
        // one at rest. A vertex resting 0.9 from its pin and now 0.99 away counts as 1.1.
        for (int pin : mesh.pinnedVertices) {
            auto p = static_cast<std::size_t>(pin);
            rest = std::min(rest, Vector3::Distance(mesh.vertices[i], mesh.vertices[p]));
            now = std::min(now, Vector3::Distance(cloth.vertices()[i], cloth.vertices()[p]));
        }
        worst = std::max(worst, now / rest);
    }
    return worst;
}

} // namespace

TEST(Cloth, HangsFromItsRingAndFollowsItWhenItMoves) {
    TestWorld world;
    GameObject* ring = nullptr;
    Cloth* net = HangNet(&ring);
    ASSERT_EQ(net->vertices().size(), 96u);
    world.StepSeconds(2.0f);
    EXPECT_NEAR(LowestY(*net), 8.0f - 0.9f, 0.1f);
    for (int pin : net->mesh().pinnedVertices) {
        Vector3 rest = net->mesh().vertices[static_cast<std::size_t>(pin)];
        EXPECT_NEAR(Vector3::Distance(net->vertices()[static_cast<std::size_t>(pin)], rest), 0.0f, 1e-4f);
    }
    // The hoop moves 2 units in all, a sixtieth of that before each step, so the net is dragged
    // along instead of jumping.
    for (int frame = 0; frame < 60; ++frame) {
        ring->transform()->Translate({2.0f / 60.0f, 0, 0});
        world.Step();
    }
    world.StepSeconds(3.0f);
    EXPECT_NEAR(WorldCentre(*net).x, 2.0f, 0.05f);
    EXPECT_NEAR(WorldCentre(*net).z, 0.0f, 0.05f);
    // What a renderer draws: the same vertices in world space.
    ASSERT_EQ(net->positions().size(), net->vertices().size());
    EXPECT_LT(Vector3::Distance(net->positions()[50], net->transform()->TransformPoint(net->vertices()[50])),
              1e-4f);
}

TEST(Cloth, ExternalAccelerationBlowsItSideways) {
    TestWorld world;
    Cloth* net = HangNet();
    net->SetExternalAcceleration({8.5f, 0, 0});
    world.StepSeconds(3.0f);
    EXPECT_GT(WorldCentre(*net).x, 0.07f);
    // The second call must replace the first acceleration: if the two were added they would cancel
    // out, and the centre would come back to about 0 without passing -0.07.
    net->SetExternalAcceleration({-8.5f, 0, 0});
    world.StepSeconds(3.0f);
    EXPECT_LT(WorldCentre(*net).x, -0.07f);
}

TEST(Cloth, KeepsOutOfTheCapsulesItIsGivenAndOnlyThose) {
    struct Case {
        bool given;
        bool outside;
    };
    // The second case is the control: with the capsule not handed over, some vertex must end up
    // inside it, which shows that the leg really is in the net's way.
    for (const Case& c : {Case{true, true}, Case{false, false}}) {
        SCOPED_TRACE(c.given);
        TestWorld world;
        Cloth* net = HangNet();
        world.StepSeconds(1.0f);
        // A capsule lying across the net's middle, as a leg would through the hoop.
        GameObject* leg = GameObject::Create("Leg");
        leg->transform()->SetPosition({0, 7.6f, 0});
        auto* capsule = leg->AddComponent<CapsuleCollider>();
        capsule->SetDirection(CapsuleDirection::X);
        capsule->SetRadius(0.25f);
        capsule->SetHeight(2.0f);
        // Kinematic, so that the leg stays at 7.6, between the net's bottom near 7.1 and its top
        // at 8.
        leg->AddComponent<Rigidbody>()->SetIsKinematic(true);
        if (c.given) {
            net->SetCapsuleColliders({capsule});
        }
        world.StepSeconds(1.0f);
        Vector3 from;
        Vector3 to;
        float radius = 0.0f;
        capsule->WorldSegment(from, to, radius);
        float closest = 1e9f;
        for (const Vector3& v : net->vertices()) {
            Vector3 p = net->transform()->TransformPoint(v);
            Vector3 axis = to - from;
            // t is how far along the segment the vertex projects, held to 0..1 so that beyond the
            // ends the distance is taken to the end point. A vertex level with the middle gives
            // 0.5.
            float t = std::clamp(Vector3::Dot(p - from, axis) / axis.sqrMagnitude(), 0.0f, 1.0f);
            closest = std::min(closest, Vector3::Distance(p, from + axis * t));
        }
        EXPECT_EQ(closest >= radius - 0.01f, c.outside) << closest;
    }
}

TEST(Cloth, StretchesFurtherOnceItsTethersAreOff) {
    TestWorld world;
    Cloth* net = HangNet();
    net->stretchingStiffness = 0.3f;
    net->SetMesh(net->mesh());
    net->SetExternalAcceleration({0, -60, 0});
    world.StepSeconds(1.0f);
    float held = WorstStretch(*net);
    net->SetUseTethers(false);
    world.StepSeconds(1.0f);
    float free = WorstStretch(*net);
    EXPECT_LT(held, 1.01f);
    // With tethers the worst ratio stays under 1.01; without them it must grow by more than 0.05,
    // say from 1.00 to above 1.05.
    EXPECT_GT(free, held + 0.05f);
}

// Its version moves with every step that moves it; a world told not to move cloths leaves them in their
// rest shape, version and all, while its bodies still fall.
TEST(Cloth, AWorldThatDoesNotMoveClothsLeavesThemAtRest) {
    for (bool move : {true, false}) {
        SCOPED_TRACE(move ? "moving" : "still");
        TestWorld world(1, {.moveCloths = move});
        Cloth* net = HangNet();
        GameObject* ball = GameObject::Create("Ball");
        ball->transform()->SetPosition({3, 8, 0});
        ball->AddComponent<Rigidbody>();
        world.Step();
        std::uint64_t before = net->version();
        std::vector<Vector3> shape = net->vertices();
        world.StepSeconds(1.0f);
        EXPECT_LT(ball->transform()->position().y, 4.0f);
        // Comparing with move checks both ways at once: the version must change in the moving
        // world and must not in the still one.
        EXPECT_EQ(net->version() != before, move);
        EXPECT_EQ(net->vertices() == shape, !move);
        EXPECT_EQ(net->vertices() == net->mesh().vertices, !move);
    }
}
