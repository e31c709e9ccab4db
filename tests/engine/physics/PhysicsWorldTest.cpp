/*
 * Checks the physics world as a whole: that a seeded run can be repeated exactly, that debug lines
 * follow the colliders, and that bad arguments assert without doing harm. RunSeededMatch plays a
 * scene with random jumps and flattens the final state into one list of floats, so two runs can be
 * compared with a single equality. The order of the bodies and of the random draws is part of that
 * result.
 */
#include "engine/core/App.h"
#include "engine/core/DebugDraw.h"
#include "engine/core/Subsystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Cloth.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "tests/support/EngineAsserts.h"
#include "tests/support/PhysicsScene.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace engine;

namespace {

// Every body's pose and velocities after four seconds of seeded jumps in a fresh match scene.
std::vector<float> RunSeededMatch(std::uint64_t seed) {
    TestWorld world(seed);
    Physics::SetGravity({0, -9.8f, 0});
    TestMatchScene scene = BuildTestMatchScene();
    std::vector<Rigidbody*> bodies = scene.player.bodies;
    bodies.insert(bodies.end(), scene.ai.bodies.begin(), scene.ai.bodies.end());
    bodies.insert(bodies.end(), scene.balls.begin(), scene.balls.end());
    for (int frame = 0; frame < 240; ++frame) {
        // Jumps come at frames 0, 18 and so on up to 234, which makes 14 of them.
        if (frame % 18 == 0) {
            // The upper bound must be left out of the draw, as an index equal to size() would be
            // past the end.
            Rigidbody* body =
                bodies[static_cast<std::size_t>(Random::Range(0, static_cast<int>(bodies.size())))];
            // Braces evaluate their elements from left to right, so x is drawn before y on every
            // compiler. Arguments in a plain call have no such fixed order.
            Vector3 impulse{Random::Range(-6.0f, 6.0f), Random::Range(4.0f, 16.0f), 0};
            body->AddForceAtPosition(impulse, body->position() + Random::insideUnitSphere() * 0.5f,
                                     ForceMode::Impulse);
        }
        world.Step();
    }
    std::vector<float> state;
    for (Rigidbody* body : bodies) {
        // Each body adds 13 floats: three vectors of 3 and a quaternion of 4.
        for (const Vector3& v : {body->position(), body->velocity(), body->angularVelocity()}) {
            state.insert(state.end(), {v.x, v.y, v.z});
        }
        Quaternion q = body->rotation();
        state.insert(state.end(), {q.x, q.y, q.z, q.w});
    }
    for (const Vector3& v : scene.net->vertices()) {
        state.insert(state.end(), {v.x, v.y, v.z});
    }
    return state;
}

} // namespace

TEST(PhysicsWorld, TheSameSeededMatchRunTwiceEndsInIdenticalStates) {
    std::vector<float> first = RunSeededMatch(11);
    std::vector<float> second = RunSeededMatch(11);
    ASSERT_EQ(first.size(), second.size());
    // Compared exactly, with no tolerance: a difference in the last bit of one float already
    // fails.
    EXPECT_EQ(first, second);
    EXPECT_NE(first, RunSeededMatch(12)) << "the seed must matter, or the comparison proves nothing";
}

TEST(PhysicsWorld, DebugLinesOutlineCollidersOnlyWhileDebugDrawingIsOn) {
    // Reads the lines when the renderer would: in the frame's draw, before they are cleared.
    struct Renderer : Subsystem {
        std::vector<DebugDraw::Line> seen;
        void Draw() override { seen = DebugDraw::lines(); }
    };
    TestWorld world;
    Renderer renderer;
    // The world is handed a pointer to a local, which is why it is removed again at the end,
    // before the local is destroyed.
    App::AddSubsystem(&renderer);
    GameObject* box = GameObject::Create("Box");
    box->transform()->SetPosition({2, 3, 0});
    box->AddComponent<BoxCollider>()->SetSize({1, 2, 1});
    DebugDraw::SetEnabled(true);
    world.Step();
    EXPECT_GE(renderer.seen.size(), 12u);
    for (const DebugDraw::Line& line : renderer.seen) {
        for (const Vector3& p : {line.from, line.to}) {
            // A box 1 wide and 2 high around (2, 3) has its corners at x = 1.5 or 2.5 and y = 2 or
            // 4, and each line must end on one.
            EXPECT_NEAR(std::fabs(p.x - 2), 0.5f, 1e-3f);
            EXPECT_NEAR(std::fabs(p.y - 3), 1.0f, 1e-3f);
        }
    }
    DebugDraw::SetEnabled(false);
    world.Step();
    EXPECT_TRUE(renderer.seen.empty());
    App::RemoveSubsystem(&renderer);
}

TEST(PhysicsWorld, MisuseAssertsAndIsIgnored) {
    TestWorld world(1);
    PhysicsWorld& physics = world.physics();
    GameObject* ball = GameObject::Create("Ball");
    ball->transform()->SetPosition({0, 3, 0});
    auto* body = ball->AddComponent<Rigidbody>();
    EXPECT_ENGINE_ASSERT(physics.IgnoreLayerCollision(-1, 40));
    // Starts as true, so the false expected below can only come from the call.
    bool ignored = true;
    EXPECT_ENGINE_ASSERT(ignored = physics.GetIgnoreLayerCollision(3, 32));
    EXPECT_FALSE(ignored);
    EXPECT_ENGINE_ASSERT(physics.FixedStep(0.0f));
    // The cast picks the overload, since a bare nullptr would fit more than one pointer type.
    EXPECT_ENGINE_ASSERT(physics.Add(static_cast<Rigidbody*>(nullptr)));
    EXPECT_ENGINE_ASSERT(physics.Remove(static_cast<Collider*>(nullptr)));
    // None of it touched the world: the body has not moved, and falls once a real step runs.
    EXPECT_EQ(body->position().y, 3.0f);
    world.Step();
    EXPECT_LT(body->position().y, 3.0f);
}
