/*
 * Drops and throws balls at each other and at a ground slab, then checks which callbacks came,
 * what they carried and how hard the balls bounced. ContactSpy does the listening: its FixedUpdate
 * notes the body's velocity, and the collision callbacks store that velocity with the contact's
 * data for the test to read once the steps are over. Ground and Ball build the bodies on a chosen
 * layer. The layer and bounciness tests run a table of cases, each in its own TestWorld.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

// Records the collision callbacks of its object, and the body's velocity going into each step.
class ContactSpy : public Component {
public:
    // One callback, held as copied values so that it can be read after the step that reported it.
    struct Seen {
        std::string what;
        std::string other;
        Vector3 relativeVelocity;
        Vector3 normal;
        Vector3 velocityBefore;
    };
    std::vector<Seen> seen;
    Vector3 velocityBefore;

    // Sampled here because a collision changes the velocity: read in the callback, it could
    // already be the one after the hit. On an object without a Rigidbody it keeps its initial
    // value.
    void FixedUpdate() override {
        if (auto* body = GetComponent<Rigidbody>()) {
            velocityBefore = body->velocity();
        }
    }
    void OnCollisionEnter(const Collision& c) override { Record("enter", c); }
    void OnCollisionStay(const Collision& c) override { Record("stay", c); }
    void OnCollisionExit(const Collision& c) override { Record("exit", c); }
    int Count(const std::string& what) const {
        int n = 0;
        for (const Seen& s : seen) {
            n += s.what == what;
        }
        return n;
    }
    // Returns null if there was no such callback. The pointer goes into seen, so a later step that
    // records more may leave it dangling.
    const Seen* First(const std::string& what) const {
        for (const Seen& s : seen) {
            if (s.what == what) {
                return &s;
            }
        }
        return nullptr;
    }

private:
    void Record(const char* what, const Collision& c) {
        // front() on an empty list is undefined, so a callback without contacts records a default
        // normal.
        Vector3 normal = c.contacts.empty() ? Vector3{} : c.contacts.front().normal;
        seen.push_back({what, c.gameObject->name(), c.relativeVelocity, normal, velocityBefore});
    }
};

// The slab is 1 thick and centred at -0.5, which puts its top at y = 0.
GameObject* Ground(int layer = 0) {
    ConstructionScope build;
    GameObject* ground = GameObject::Create("Ground");
    ground->SetLayer(layer);
    ground->transform()->SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->SetSize({20, 1, 20});
    return ground;
}

Rigidbody* Ball(const char* name, const Vector3& position, int layer = 0) {
    ConstructionScope build;
    GameObject* o = GameObject::Create(name);
    o->SetLayer(layer);
    o->transform()->SetPosition(position);
    o->AddComponent<SphereCollider>()->SetRadius(0.25f);
    return o->AddComponent<Rigidbody>();
}

} // namespace

TEST(Collisions, ABallLandingReportsEnterAndStayWithTheOtherObjectAndTheRelativeVelocity) {
    TestWorld world;
    ContactSpy* groundSpy = Ground()->AddComponent<ContactSpy>();
    Rigidbody* ball = Ball("Ball", {0, 2, 0});
    ball->SetVelocity({1.5f, 0, 0});
    ContactSpy* ballSpy = ball->gameObject()->AddComponent<ContactSpy>();
    world.StepSeconds(1.5f);

    ASSERT_EQ(ballSpy->Count("enter"), 1);
    const ContactSpy::Seen& hit = *ballSpy->First("enter");
    EXPECT_EQ(hit.other, "Ground");
    // The ground stands still: seen from the ball the ground comes at it against its own velocity.
    EXPECT_NEAR(hit.relativeVelocity.x, -hit.velocityBefore.x, 1e-4f);
    // Relative velocity is the other object's minus one's own: 0 minus the ball's fall, so it
    // points up for the ball.
    EXPECT_NEAR(hit.relativeVelocity.y, -hit.velocityBefore.y, 1e-4f);
    EXPECT_LT(hit.velocityBefore.y, -4.0f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);
    // 1.5 seconds are about 90 steps, part of them spent falling 1.75 from centre height 2 to
    // 0.25. The rest must go on reporting contact.
    EXPECT_GT(ballSpy->Count("stay"), 30);
    EXPECT_EQ(ballSpy->Count("exit"), 0);

    ASSERT_EQ(groundSpy->Count("enter"), 1);
    EXPECT_EQ(groundSpy->First("enter")->other, "Ball");
    // The ground gets the mirror image: the ball's own velocity, and a normal pointing down, where
    // the ball's pointed up.
    EXPECT_NEAR(groundSpy->First("enter")->relativeVelocity.y, hit.velocityBefore.y, 1e-4f);
    EXPECT_NEAR(groundSpy->First("enter")->normal.y, -1.0f, 1e-3f);

    // Thrown up at 6, the ball is still in the air half a second later, so there is one exit and
    // no second landing.
    ball->AddForce({0, 6, 0}, ForceMode::VelocityChange);
    world.StepSeconds(0.5f);
    EXPECT_EQ(ballSpy->Count("exit"), 1);
    EXPECT_EQ(groundSpy->Count("exit"), 1);
}

TEST(Collisions, TwoMovingBodiesSeeEachOthersVelocityRelativeToTheirOwn) {
    TestWorld world;
    // Without gravity both balls keep their velocities until they meet, so the expected values can
    // be read straight off the ones set below.
    Physics::SetGravity({0, 0, 0});
    Rigidbody* left = Ball("Left", {-1, 1, 0});
    Rigidbody* right = Ball("Right", {1, 1, 0});
    left->SetVelocity({2, 0.5f, 0});
    right->SetVelocity({-3, 0, 0});
    ContactSpy* leftSpy = left->gameObject()->AddComponent<ContactSpy>();
    ContactSpy* rightSpy = right->gameObject()->AddComponent<ContactSpy>();
    world.StepSeconds(1.0f);
    ASSERT_NE(leftSpy->First("enter"), nullptr);
    ASSERT_NE(rightSpy->First("enter"), nullptr);
    EXPECT_EQ(leftSpy->First("enter")->other, "Right");
    // Right minus left: -3 - 2 = -5 along x and 0 - 0.5 = -0.5 along y. The gap of 1.5 closes at 5
    // per second, so they meet after about 0.3 seconds.
    Vector3 seenByLeft = leftSpy->First("enter")->relativeVelocity;
    EXPECT_NEAR(seenByLeft.x, -5.0f, 1e-3f);
    EXPECT_NEAR(seenByLeft.y, -0.5f, 1e-3f);
    EXPECT_NEAR(rightSpy->First("enter")->relativeVelocity.x, 5.0f, 1e-3f);
}

TEST(Collisions, TheLayerMatrixDecidesWhatCollidesAndWhatTriggers) {
    struct Case {
        const char* name;
        int ballLayer;
        int otherLayer;
        bool ignore;
        bool lands;
    };
    const Case cases[] = {
        {"same layer", 8, 8, false, true},         {"layers 8 and 12 collide by default", 8, 12, false, true},
        {"ignored pair", 8, 12, true, false},      {"ignoring is symmetric", 12, 8, true, false},
        {"other pairs stay", 18, 12, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestWorld world;
        // The pair is given the other way round from the query below, so the check also covers
        // that the order of the layers does not matter.
        if (c.ignore) {
            Physics::IgnoreLayerCollision(c.otherLayer, c.ballLayer);
        }
        EXPECT_EQ(Physics::GetIgnoreLayerCollision(c.ballLayer, c.otherLayer), c.ignore);
        Ground(c.otherLayer);
        GameObject* zone = GameObject::Create("Zone");
        zone->SetLayer(c.otherLayer);
        // The zone hangs between the ball's start at 3 and the ground, so one fall tests the
        // trigger and then the landing.
        zone->transform()->SetPosition({0, 1.5f, 0});
        auto* box = zone->AddComponent<BoxCollider>();
        box->SetIsTrigger(true);
        struct Counter : Component {
            int overlaps = 0;
            void OnTriggerEnter(Collider&) override { ++overlaps; }
        };
        auto* counter = zone->AddComponent<Counter>();
        Rigidbody* ball = Ball("Ball", {0, 3, 0}, c.ballLayer);
        world.StepSeconds(1.5f);
        // A ball that ignores the ground has fallen past y = 0 by now, while one that collides
        // rests above it.
        EXPECT_EQ(ball->position().y > 0.0f, c.lands);
        EXPECT_EQ(counter->overlaps, c.lands ? 1 : 0);
    }
}

TEST(Collisions, BouncinessIsCombinedByTheStrongerModeOfTheTwoMaterials) {
    struct Case {
        float ball;
        PhysicMaterialCombine ballMode;
        float ground;
        PhysicMaterialCombine groundMode;
        float rebound;
    };
    // When the modes differ one of them wins, and the rows show which: Maximum and Minimum each
    // beat Average, and Multiply beats Minimum. In the last row 0.8 * 0.5 gives 0.4, where Minimum
    // would have given 0.5.
    const Case cases[] = {
        {0.0f, PhysicMaterialCombine::Average, 0.0f, PhysicMaterialCombine::Average, 0.0f},
        {1.0f, PhysicMaterialCombine::Average, 0.0f, PhysicMaterialCombine::Average, 0.5f},
        {1.0f, PhysicMaterialCombine::Maximum, 0.0f, PhysicMaterialCombine::Average, 1.0f},
        {1.0f, PhysicMaterialCombine::Average, 0.0f, PhysicMaterialCombine::Minimum, 0.0f},
        {0.8f, PhysicMaterialCombine::Multiply, 0.5f, PhysicMaterialCombine::Minimum, 0.4f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rebound);
        TestWorld world;
        PhysicMaterial groundMaterial;
        groundMaterial.bounciness = c.ground;
        groundMaterial.bounceCombine = c.groundMode;
        Ground()->GetComponent<BoxCollider>()->SetMaterial(groundMaterial);
        Rigidbody* ball = Ball("Ball", {0, 2, 0});
        PhysicMaterial ballMaterial;
        ballMaterial.bounciness = c.ball;
        ballMaterial.bounceCombine = c.ballMode;
        ball->GetComponent<SphereCollider>()->SetMaterial(ballMaterial);
        float impact = 0.0f;
        float rebound = 0.0f;
        for (int step = 0; step < 90; ++step) {
            float before = ball->velocity().y;
            world.Step();
            // The landing is the step in which the vertical velocity jumps up by more than 1. That
            // also catches a dead stop, from -5.8 to 0 for instance. Once impact is set, later
            // bounces are ignored.
            if (impact == 0.0f && ball->velocity().y > before + 1.0f) {
                impact = -before;
                rebound = ball->velocity().y;
            }
        }
        // Fails if no landing was seen, which would leave impact at 0 and the ratio below
        // meaningless.
        ASSERT_GT(impact, 5.0f);
        EXPECT_NEAR(rebound / impact, c.rebound, 0.08f);
    }
}
