/*
 * Checks how a Rigidbody answers to forces, gravity, teleports and switches between kinematic and
 * dynamic, comparing its velocity and position with values worked out by hand. Most tests make
 * spheres with Ball, which sets radius and mass and can parent one to another. They switch gravity
 * off or set it themselves where it would blur the numbers. A change made through a transform or a
 * body is judged after a further step, once the two have had a chance to agree.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/PhysicsScene.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

Rigidbody* Ball(const Vector3& position, float mass, float radius = 0.5f, Transform* parent = nullptr) {
    ConstructionScope build;
    GameObject* o = GameObject::Create("Ball", parent);
    o->transform()->SetPosition(position);
    o->AddComponent<SphereCollider>()->SetRadius(radius);
    auto* body = o->AddComponent<Rigidbody>();
    body->SetMass(mass);
    return body;
}

// Compares axis by axis, so a failure names the component that is off.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

} // namespace

TEST(Rigidbody, ForcesLastOneStepAndImpulsesChangeVelocityByImpulseOverMass) {
    struct Case {
        ForceMode mode;
        Vector3 force;
        float mass;
        Vector3 change;
    };
    // With steps of 1/60 second, Force gives force / mass / 60, so 10 on mass 2 adds 0.083.
    // Acceleration leaves out the mass and adds 0.167. Impulse divides by mass alone: 15 / 0.5 =
    // 30. VelocityChange uses neither, so its mass of 3 must not matter.
    const Case cases[] = {
        {ForceMode::Force, {0, 10, 0}, 2.0f, {0, 10.0f / 2.0f / 60.0f, 0}},
        {ForceMode::Acceleration, {0, 10, 0}, 2.0f, {0, 10.0f / 60.0f, 0}},
        {ForceMode::Impulse, {5, 15, 0}, 0.5f, {10, 30, 0}},
        {ForceMode::VelocityChange, {1, -2, 0}, 3.0f, {1, -2, 0}},
        {ForceMode::Force, {-10000, 0, 0}, 5.0f, {-10000.0f / 5.0f / 60.0f, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        TestWorld world;
        Rigidbody* body = Ball({0, 5, 0}, c.mass);
        body->SetUseGravity(false);
        // A velocity to start with shows that a force adds to it and does not replace it.
        body->SetVelocity({0, 1, 0});
        world.Step();
        body->AddForce(c.force, c.mode);
        world.Step();
        // The tolerance grows with the change: about 0.033 for the impulse of length 31.6, but
        // close to 0.001 for the small ones.
        ExpectNear(body->velocity(), Vector3(0, 1, 0) + c.change, 1e-3f * (1.0f + c.change.magnitude()));
        // Three more steps without a new force: one that lingered would go on adding its change
        // each time.
        world.Step(3);
        ExpectNear(body->velocity(), Vector3(0, 1, 0) + c.change, 1e-3f * (1.0f + c.change.magnitude()));
    }
}

TEST(Rigidbody, AnImpulseOffTheCentreAlsoSpinsTheBodyUpToItsSpinLimit) {
    struct Case {
        float maxAngularVelocity;
        float spin;
    };
    // A solid sphere of mass 1 and radius 0.5 has an inertia of 0.1: the impulse below spins it at 10 rad/s.
    const Case cases[] = {{100.0f, 10.0f}, {7.0f, 7.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maxAngularVelocity);
        TestWorld world;
        Rigidbody* body = Ball({0, 5, 0}, 1.0f, 0.5f);
        body->SetUseGravity(false);
        // With drag on, the spin would already have dropped a little below the expected figure.
        body->SetAngularDrag(0.0f);
        body->SetMaxAngularVelocity(c.maxAngularVelocity);
        world.Step();
        // The lever arm of 0.5 along x and the impulse of 2 along y give an angular impulse of 1
        // about z, and 1 / 0.1 = 10 rad/s. The second case cuts that to 7, while the linear
        // velocity stays 2 in both.
        body->AddForceAtPosition({0, 2, 0}, body->position() + Vector3(0.5f, 0, 0), ForceMode::Impulse);
        world.Step();
        ExpectNear(body->velocity(), {0, 2, 0}, 1e-3f);
        ExpectNear(body->angularVelocity(), {0, 0, c.spin}, 0.05f);
    }
}

TEST(Rigidbody, ReversedGravityLiftsBodiesThatUseGravity) {
    TestWorld world;
    Physics::SetGravity({0, 9.8f, 0});
    Rigidbody* falling = Ball({-2, 2, 0}, 1.0f);
    Rigidbody* floating = Ball({2, 2, 0}, 1.0f);
    floating->SetUseGravity(false);
    world.StepSeconds(1.0f);
    EXPECT_NEAR(falling->velocity().y, 9.8f, 1e-3f);
    // Half of 9.8 over one second is 4.9. Adding the velocity up in 60 steps gives slightly more,
    // about 4.98, hence the tolerance of 0.1.
    EXPECT_NEAR(falling->position().y, 2.0f + 4.9f, 0.1f);
    ExpectNear(floating->position(), {2, 2, 0}, 1e-4f);
    Physics::SetGravity({0, -9.8f, 0});
    world.StepSeconds(1.0f);
    // A second of the opposite pull takes away just what the first one gave.
    EXPECT_NEAR(falling->velocity().y, 0.0f, 1e-3f);
}

// Reversed gravity must reach a body that has come to rest and gone to sleep on the floor, not only the ones
// still moving.
TEST(Rigidbody, ReversedGravityLiftsABodyAsleepOnTheFloor) {
    TestWorld world;
    Physics::SetGravity({0, -9.8f, 0});
    BuildTestCourt();
    Rigidbody* resting = Ball({0, 0.6f, 0}, 1.0f);
    // Long enough for the ball to settle and stop moving, so that the gravity change meets a body
    // at rest.
    world.StepSeconds(6.0f);
    float restingHeight = resting->position().y;
    Physics::SetGravity({0, 9.8f, 0});
    world.StepSeconds(0.5f);
    // Half a second at 9.8 lifts a free body by about 1.2, so 0.5 is passed with room to spare,
    // while a body still asleep would not rise.
    EXPECT_GT(resting->position().y, restingHeight + 0.5f);
}

TEST(Rigidbody, MovingTheTransformTeleportsTheBodyWhileSettingItsPositionMovesItAlone) {
    struct Case {
        const char* name;
        bool throughTransform;
        float childMoves;
    };
    const Case cases[] = {{"transform", true, 1.0f}, {"body", false, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestWorld world;
        // With radius 0.2 and centres 1 apart the two spheres do not touch, so a shift of the
        // child cannot come from a collision.
        Rigidbody* parent = Ball({0, 5, 0}, 1.0f, 0.2f);
        Rigidbody* child = Ball({0, 6, 0}, 1.0f, 0.2f, parent->transform());
        for (Rigidbody* body : {parent, child}) {
            body->SetUseGravity(false);
        }
        parent->SetVelocity({0, 0, 0.5f});
        world.Step();
        Vector3 parentBefore = parent->position();
        Vector3 childBefore = child->position();
        if (c.throughTransform) {
            parent->transform()->SetPosition(parentBefore + Vector3(1, 0, 0));
        } else {
            // Moves this body only: the child has a body of its own and must keep its place in the
            // world, although its transform hangs under the parent's.
            parent->SetPosition(parentBefore + Vector3(1, 0, 0));
        }
        world.Step();
        // The velocity survives the move.
        ExpectNear(parent->transform()->position(), parentBefore + Vector3(1, 0, 0.5f / 60.0f), 1e-4f);
        ExpectNear(child->transform()->position(), childBefore + Vector3(c.childMoves, 0, 0), 1e-4f);
    }
}

TEST(Rigidbody, KinematicBodiesFollowTheirTransformAndTurnDynamicAndBackInPlace) {
    TestWorld world;
    GameObject* ground = GameObject::Create("Ground");
    ground->transform()->SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->SetSize({10, 1, 10});
    GameObject* zoneObject = GameObject::Create("Zone");
    // The zone spans x from 2 to 4 and y from 0 to 2, clear of the box's first place at x = 0 but
    // above the same ground.
    zoneObject->transform()->SetPosition({3, 1, 0});
    auto* zone = zoneObject->AddComponent<BoxCollider>();
    zone->SetSize({2, 2, 2});
    zone->SetIsTrigger(true);

    // A spy on the box: what it overlaps (triggers) and what it touches (contacts), by name.
    struct Spy : Component {
        std::vector<std::string> touching;
        std::vector<std::string> overlapping;
        void OnTriggerStay(Collider& other) override { overlapping.push_back(other.gameObject()->name()); }
        void OnCollisionStay(const Collision& c) override { touching.push_back(c.gameObject->name()); }
        // Cleared at the start of each step, so the lists hold the last step's callbacks alone.
        // Otherwise names would pile up and the comparisons with a single name would fail.
        void FixedUpdate() override {
            touching.clear();
            overlapping.clear();
        }
    };
    GameObject* boxObject = GameObject::Create("Box");
    boxObject->transform()->SetPosition({0, 0.25f, 0}); // sunk halfway into the ground
    auto* box = boxObject->AddComponent<BoxCollider>();
    box->SetIsTrigger(true);
    auto* body = boxObject->AddComponent<Rigidbody>();
    body->SetIsKinematic(true);
    auto* spy = boxObject->AddComponent<Spy>();

    world.Step(5);
    EXPECT_EQ(spy->overlapping, std::vector<std::string>{"Ground"});
    // At height 1.2 the box reaches down to 0.7, so it is inside the zone and off the ground.
    boxObject->transform()->SetPosition({3, 1.2f, 0});
    world.Step(2);
    EXPECT_EQ(spy->overlapping, std::vector<std::string>{"Zone"});
    EXPECT_NEAR(body->position().y, 1.2f, 1e-5f);

    // Dynamic with a solid collider: it falls through the zone (which still sees it) onto the ground.
    body->SetIsKinematic(false);
    // Both switches are needed: a dynamic body whose collider is still a trigger would fall
    // through the ground.
    box->SetIsTrigger(false);
    world.StepSeconds(2.0f);
    EXPECT_NEAR(body->position().y, 0.5f, 0.02f);
    EXPECT_EQ(spy->touching, std::vector<std::string>{"Ground"});
    // At rest the box fills y from 0 to 1, still within the zone, so the overlap goes on while it
    // touches the ground.
    EXPECT_EQ(spy->overlapping, std::vector<std::string>{"Zone"});

    // And back: it stays put, follows its transform into the ground and only overlaps it.
    body->SetIsKinematic(true);
    box->SetIsTrigger(true);
    world.Step(2);
    EXPECT_NEAR(body->position().y, 0.5f, 0.02f);
    boxObject->transform()->SetPosition({0, 0.25f, 0});
    world.Step(2);
    EXPECT_EQ(spy->overlapping, std::vector<std::string>{"Ground"});
    // As a trigger again, the box may sink into the ground without a contact being reported.
    EXPECT_TRUE(spy->touching.empty());
}
