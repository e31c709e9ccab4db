#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace engine;

namespace {

enum class Carrier {
    KinematicSolid,
    KinematicBodyAddedLast,
    KinematicCompound,
    KinematicTrigger,
    DynamicSolid,
    StaticSolid
};
enum class Leave { Deactivate, Destroy, DeactivateAndReactivate };
enum class When { BetweenSteps, InTheCarriersCallback, InABallsCallback };

// Records "<self> <enter|exit> <other>" for the collisions and triggers of its object; on its next callback
// about `actOn`, when armed, it does the one thing it was given.
class PairSpy : public Component {
public:
    PairSpy(std::vector<std::string>* log, std::vector<std::string>* stays) : log(log), stays(stays) {}
    void OnCollisionEnter(const Collision& c) override { Record("enter", *c.gameObject); }
    void OnCollisionStay(const Collision& c) override { Stay(*c.gameObject); }
    void OnCollisionExit(const Collision& c) override { Record("exit", *c.gameObject); }
    void OnTriggerEnter(Collider& other) override { Record("enter", *other.gameObject()); }
    void OnTriggerStay(Collider& other) override { Stay(*other.gameObject()); }
    void OnTriggerExit(Collider& other) override { Record("exit", *other.gameObject()); }
    std::function<void()> action;
    std::string actOn;

private:
    void Record(const char* what, const GameObject& other) {
        log->push_back(gameObject()->name() + " " + what + " " + other.name());
        Act(other);
    }
    void Stay(const GameObject& other) {
        stays->push_back(gameObject()->name() + " " + other.name());
        Act(other);
    }
    void Act(const GameObject& other) {
        if (action && other.name() == actOn) {
            std::function<void()> run;
            run.swap(action);
            run();
        }
    }
    std::vector<std::string>* log;
    std::vector<std::string>* stays;
};

// Where the balls lie along x: each clear of the seam between the halves of a carrier of two solids.
constexpr float BALL_X[] = {-1.2f, -0.4f, 1.0f};
// How far above the carrier's top the balls start, and how fast they come down: a quarter of a unit a substep
// (more than the half radius that has Bullet sweep them), so that they meet the carrier in the last substep
// of a step, in a contact Bullet predicted.
constexpr float DROP_HEIGHT = 1.55f;
constexpr float DROP_SPEED = 30.0f;

// "Carrier", holding three dynamic balls on top of it (or, as a trigger, around them as they rest on the
// ground), with a spy on every one of them. The balls fly in fast and without gravity, as a thrown ragdoll
// meets the glove, and stay where they stop.
struct Scene {
    GameObject* carrier = nullptr;
    Rigidbody* carrierBody = nullptr;
    std::vector<PairSpy*> spies;
};

Scene BuildScene(Carrier kind, std::vector<std::string>* log, std::vector<std::string>* stays) {
    Scene scene;
    ConstructionScope build;
    GameObject* ground = GameObject::Create("Ground");
    ground->transform()->SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->SetSize({20, 1, 20});

    bool trigger = kind == Carrier::KinematicTrigger;
    GameObject* carrier = GameObject::Create("Carrier");
    carrier->transform()->SetPosition({0, trigger ? 0.5f : 0.1f, 0});
    scene.carrier = carrier;
    if (kind != Carrier::KinematicBodyAddedLast && kind != Carrier::StaticSolid) {
        scene.carrierBody = carrier->AddComponent<Rigidbody>();
    }
    if (kind == Carrier::KinematicCompound) {
        for (float x : {-0.8f, 0.8f}) {
            GameObject* half = GameObject::Create("Carrier", carrier->transform());
            half->transform()->SetLocalPosition({x, 0, 0});
            half->AddComponent<BoxCollider>()->SetSize({1.6f, 0.2f, 2});
        }
    } else {
        auto* box = carrier->AddComponent<BoxCollider>();
        box->SetSize(trigger ? Vector3{4, 1, 2} : Vector3{3.2f, 0.2f, 2});
        box->SetIsTrigger(trigger);
    }
    if (kind == Carrier::KinematicBodyAddedLast) {
        scene.carrierBody = carrier->AddComponent<Rigidbody>();
    }
    if (scene.carrierBody) {
        scene.carrierBody->SetIsKinematic(kind != Carrier::DynamicSolid);
    }
    scene.spies.push_back(carrier->AddComponent<PairSpy>(log, stays));

    float ballY = (trigger ? 0.0f : 0.2f) + DROP_HEIGHT;
    for (int i = 0; i < 3; ++i) {
        GameObject* ball = GameObject::Create("Ball" + std::to_string(i));
        ball->transform()->SetPosition({BALL_X[i], ballY, 0});
        ball->AddComponent<SphereCollider>()->SetRadius(0.25f);
        auto* body = ball->AddComponent<Rigidbody>();
        body->SetMass(0.5f);
        body->SetContinuousCollision(true);
        body->SetUseGravity(false);
        body->SetVelocity({0, -DROP_SPEED, 0});
        scene.spies.push_back(ball->AddComponent<PairSpy>(log, stays));
    }
    return scene;
}

int Count(const std::vector<std::string>& log, const std::string& line) {
    return static_cast<int>(std::count(log.begin(), log.end(), line));
}

struct Case {
    const char* name;
    Carrier carrier;
    Leave leave;
    When when;
};

void Leaves(Leave leave, GameObject* carrier) {
    if (leave == Leave::Destroy) {
        Destroy(carrier);
    } else {
        carrier->SetActive(false);
    }
}

std::size_t CarrierLines(const std::vector<std::string>& log) {
    return static_cast<std::size_t>(
        std::count_if(log.begin(), log.end(), [](const std::string& l) { return l.starts_with("Carrier"); }));
}

} // namespace

// The carrier leaves the world while its colliders touch the balls: every ball hears the pair end once, the
// carrier, gone or switched off, hears nothing more, and the world steps on without touching what it freed.
TEST(BodyBuilder, ABodyLeavingTheWorldMidContactEndsItsPairsOnce) {
    const Case cases[] = {
        {"kinematic solid, deactivated between steps", Carrier::KinematicSolid, Leave::Deactivate,
         When::BetweenSteps},
        {"kinematic solid, deactivated in its own callback", Carrier::KinematicSolid, Leave::Deactivate,
         When::InTheCarriersCallback},
        {"kinematic solid, deactivated in a ball's callback", Carrier::KinematicSolid, Leave::Deactivate,
         When::InABallsCallback},
        {"kinematic solid, destroyed between steps", Carrier::KinematicSolid, Leave::Destroy,
         When::BetweenSteps},
        {"kinematic solid, destroyed in its own callback", Carrier::KinematicSolid, Leave::Destroy,
         When::InTheCarriersCallback},
        {"kinematic solid, deactivated and back", Carrier::KinematicSolid, Leave::DeactivateAndReactivate,
         When::InABallsCallback},
        {"kinematic body added after its collider, deactivated", Carrier::KinematicBodyAddedLast,
         Leave::Deactivate, When::InTheCarriersCallback},
        {"kinematic body of two solids, deactivated", Carrier::KinematicCompound, Leave::Deactivate,
         When::InABallsCallback},
        {"kinematic body of two solids, destroyed", Carrier::KinematicCompound, Leave::Destroy,
         When::BetweenSteps},
        {"kinematic trigger, deactivated between steps", Carrier::KinematicTrigger, Leave::Deactivate,
         When::BetweenSteps},
        {"kinematic trigger, deactivated in its own callback", Carrier::KinematicTrigger, Leave::Deactivate,
         When::InTheCarriersCallback},
        {"kinematic trigger, destroyed in a ball's callback", Carrier::KinematicTrigger, Leave::Destroy,
         When::InABallsCallback},
        {"kinematic trigger, deactivated and back", Carrier::KinematicTrigger, Leave::DeactivateAndReactivate,
         When::BetweenSteps},
        {"dynamic solid, deactivated in its own callback", Carrier::DynamicSolid, Leave::Deactivate,
         When::InTheCarriersCallback},
        {"dynamic solid, destroyed in a ball's callback", Carrier::DynamicSolid, Leave::Destroy,
         When::InABallsCallback},
        {"static solid, deactivated between steps", Carrier::StaticSolid, Leave::Deactivate,
         When::BetweenSteps},
        {"static solid, destroyed in a ball's callback", Carrier::StaticSolid, Leave::Destroy,
         When::InABallsCallback},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> log;
        std::vector<std::string> stays;
        TestWorld world;
        Scene scene = BuildScene(c.carrier, &log, &stays);
        bool left = false;
        std::size_t carrierLines = 0;
        auto leave = [&] {
            carrierLines = CarrierLines(log);
            Leaves(c.leave, scene.carrier);
            left = true;
        };
        // The last ball's pair comes last in a step's callbacks, after every other ball has heard its enter.
        if (c.when == When::InABallsCallback) {
            scene.spies[3]->action = leave;
            scene.spies[3]->actOn = "Carrier";
        } else if (c.when == When::InTheCarriersCallback) {
            scene.spies[0]->action = leave;
            scene.spies[0]->actOn = "Ball2";
        }
        for (int frame = 0; frame < 30 && Count(log, "Ball2 enter Carrier") == 0; ++frame) {
            world.Step();
        }
        for (int i = 0; i < 3; ++i) {
            ASSERT_EQ(Count(log, "Ball" + std::to_string(i) + " enter Carrier"), 1) << "the balls reach it";
        }
        if (c.when == When::BetweenSteps) {
            leave();
        }
        ASSERT_TRUE(left) << "the callback ran";
        world.Step(2);
        std::size_t staysBefore = stays.size();
        world.Step(10);
        for (int i = 0; i < 3; ++i) {
            std::string ball = "Ball" + std::to_string(i);
            EXPECT_EQ(Count(log, ball + " exit Carrier"), 1) << ball;
            EXPECT_EQ(Count(log, ball + " enter Carrier"), 1) << ball;
        }
        EXPECT_TRUE(std::none_of(stays.begin() + static_cast<std::ptrdiff_t>(staysBefore), stays.end(),
                                 [](const std::string& l) { return l.find("Carrier") != std::string::npos; }))
            << "no pair with the carrier lasts";
        EXPECT_EQ(CarrierLines(log), carrierLines) << "the carrier, gone, hears nothing";

        if (c.leave == Leave::DeactivateAndReactivate) {
            scene.carrier->SetActive(true);
            world.Step(10);
            for (int i = 0; i < 3; ++i) {
                std::string ball = "Ball" + std::to_string(i);
                EXPECT_EQ(Count(log, ball + " enter Carrier"), 2) << ball << " touches it again";
            }
        }
    }
}
