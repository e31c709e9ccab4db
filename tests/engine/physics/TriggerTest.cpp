#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Records "<zone> <enter|exit> <other object>" for every trigger event it sees.
class ZoneSpy : public Component {
public:
    explicit ZoneSpy(std::vector<std::string>* log) : log(log) {}
    void OnTriggerEnter(Collider& other) override { Record("enter", other); }
    void OnTriggerExit(Collider& other) override { Record("exit", other); }
    void OnTriggerStay(Collider& other) override { ++stays[other.gameObject()->name()]; }
    std::map<std::string, int> stays;

private:
    void Record(const char* what, Collider& other) {
        log->push_back(gameObject()->name() + " " + what + " " + other.gameObject()->name());
    }
    std::vector<std::string>* log;
};

struct ZoneLayout {
    float top;
    float height;
    float gap;
};

void BuildZones(const ZoneLayout& layout, std::vector<std::string>* log) {
    ConstructionScope build;
    for (int i = 0; i < 3; ++i) {
        GameObject* zone = GameObject::Create("Zone" + std::to_string(i + 1));
        float middle =
            layout.top - layout.height * 0.5f - static_cast<float>(i) * (layout.height + layout.gap);
        zone->transform()->SetPosition({0, middle, 0});
        auto* box = zone->AddComponent<BoxCollider>();
        box->SetSize({2, layout.height, 2});
        box->SetIsTrigger(true);
        zone->AddComponent<ZoneSpy>(log);
    }
}

// A body falling at a steady 3 units per second, with a sphere "Feet" at its origin and, when asked, a
// sphere "Head" on a child object `headAbove` higher.
Rigidbody* DropBody(float startY, float headAbove) {
    ConstructionScope build;
    GameObject* body = GameObject::Create("Feet");
    body->transform()->SetPosition({0, startY, 0});
    body->AddComponent<SphereCollider>()->SetRadius(0.2f);
    if (headAbove > 0.0f) {
        GameObject* head = GameObject::Create("Head", body->transform());
        head->transform()->SetLocalPosition({0, headAbove, 0});
        head->AddComponent<SphereCollider>()->SetRadius(0.2f);
    }
    auto* rigidbody = body->AddComponent<Rigidbody>();
    rigidbody->SetUseGravity(false);
    rigidbody->SetVelocity({0, -3, 0});
    return rigidbody;
}

struct DropCase {
    const char* name;
    ZoneLayout zones;
    float headAbove;
    std::vector<std::string> expected;
};

} // namespace

TEST(Triggers, ABodyDroppedThroughThreeZonesEntersAndLeavesThemInOrder) {
    const DropCase cases[] = {
        {"one collider, zones apart",
         {3, 1, 0.5f},
         0,
         {"Zone1 enter Feet", "Zone1 exit Feet", "Zone2 enter Feet", "Zone2 exit Feet", "Zone3 enter Feet",
          "Zone3 exit Feet"}},
        {"one collider, zones touching",
         {3, 1, 0},
         0,
         {"Zone1 enter Feet", "Zone2 enter Feet", "Zone1 exit Feet", "Zone3 enter Feet", "Zone2 exit Feet",
          "Zone3 exit Feet"}},
        // Each collider of the body has its own events; the thresholds are at least two steps apart.
        {"two colliders of one body",
         {3, 1, 0.5f},
         0.75f,
         {"Zone1 enter Feet", "Zone1 enter Head", "Zone1 exit Feet", "Zone2 enter Feet", "Zone1 exit Head",
          "Zone2 enter Head", "Zone2 exit Feet", "Zone3 enter Feet", "Zone2 exit Head", "Zone3 enter Head",
          "Zone3 exit Feet", "Zone3 exit Head"}},
    };
    for (const DropCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> log;
        TestWorld world;
        BuildZones(c.zones, &log);
        DropBody(4.0f, c.headAbove);
        world.StepSeconds(2.5f);
        EXPECT_EQ(log, c.expected);
    }
}

namespace {

// A ball's own view of its triggers; it may destroy itself or switch an object off from inside a callback.
class BallSpy : public Component {
public:
    explicit BallSpy(std::vector<std::string>* log) : log(log) {}
    void OnTriggerEnter(Collider& other) override {
        Record("enter", other);
        if (switchOffOnEnter) {
            switchOffOnEnter->SetActive(false);
            switchOffOnEnter = nullptr;
        }
    }
    void OnTriggerExit(Collider& other) override { Record("exit", other); }
    void OnTriggerStay(Collider&) override {
        if (destroySelf) {
            Destroy(gameObject());
        }
        if (switchOff) {
            switchOff->SetActive(false);
            switchOff = nullptr;
        }
    }
    bool destroySelf = false;
    GameObject* switchOff = nullptr;
    GameObject* switchOffOnEnter = nullptr;

private:
    void Record(const char* what, Collider& other) {
        log->push_back(gameObject()->name() + " " + what + " " + other.gameObject()->name());
    }
    std::vector<std::string>* log;
};

int Count(const std::vector<std::string>& log, const std::string& line) {
    return static_cast<int>(std::count(log.begin(), log.end(), line));
}

// A trigger zone "Zone" and, inside it a unit apart from x = `firstX`, a kinematic ball with a spy for each
// name; everything they hear goes to `log`.
struct ZoneWithBalls {
    GameObject* zone = nullptr;
    std::vector<BallSpy*> spies;
};

ZoneWithBalls BuildZoneWithBalls(std::initializer_list<const char*> names, float firstX,
                                 std::vector<std::string>* log) {
    ConstructionScope build;
    ZoneWithBalls built;
    built.zone = GameObject::Create("Zone");
    auto* box = built.zone->AddComponent<BoxCollider>();
    box->SetSize({4, 4, 4});
    box->SetIsTrigger(true);
    built.zone->AddComponent<ZoneSpy>(log);
    for (const char* name : names) {
        GameObject* ball = GameObject::Create(name);
        ball->transform()->SetPosition({firstX + static_cast<float>(built.spies.size()), 0, 0});
        ball->AddComponent<SphereCollider>()->SetRadius(0.3f);
        ball->AddComponent<Rigidbody>()->SetIsKinematic(true);
        built.spies.push_back(ball->AddComponent<BallSpy>(log));
    }
    return built;
}

} // namespace

TEST(Triggers, CollidersLeavingTheWorldInCallbacksOrBetweenStepsProduceTheirExits) {
    std::vector<std::string> log;
    TestWorld world;
    auto [zone, spies] = BuildZoneWithBalls({"A", "B", "C"}, -1.0f, &log);
    GameObject* b = spies[1]->gameObject();
    spies[0]->destroySelf = true;
    world.Step(3);
    EXPECT_EQ(Count(log, "Zone enter A"), 1);
    EXPECT_EQ(Count(log, "Zone exit A"), 1);
    EXPECT_EQ(Count(log, "Zone enter B"), 1);
    EXPECT_EQ(Count(log, "Zone exit B"), 0);

    b->SetActive(false);
    world.Step();
    EXPECT_EQ(Count(log, "Zone exit B"), 1);
    b->SetActive(true);
    world.Step();
    EXPECT_EQ(Count(log, "Zone enter B"), 2);

    // Switching the zone off from inside a callback: the balls see it leave; the zone, now off, hears
    // nothing.
    spies[2]->switchOff = zone;
    world.Step(2);
    EXPECT_EQ(Count(log, "B exit Zone"), 1);
    EXPECT_EQ(Count(log, "C exit Zone"), 1);
    EXPECT_EQ(Count(log, "Zone exit C"), 0);
    std::size_t before = log.size();
    world.Step(3);
    EXPECT_EQ(log.size(), before);
    EXPECT_EQ(Count(log, "Zone enter A") + Count(log, "A enter Zone"), 2)
        << "nothing more about the destroyed ball";
}

// Two balls begin to overlap the zone in the same step and the first one's enter switches the second off:
// the second's overlap is never told, so it does not end either; switched on again, it begins.
TEST(Triggers, AnOverlapWhoseColliderLeavesBeforeItsEnterIsToldIsNeitherEnteredNorLeft) {
    std::vector<std::string> log;
    TestWorld world;
    std::vector<BallSpy*> spies = BuildZoneWithBalls({"A", "B"}, 0.0f, &log).spies;
    GameObject* b = spies[1]->gameObject();
    spies[0]->switchOffOnEnter = b;
    world.Step(2);
    EXPECT_EQ(Count(log, "Zone enter A"), 1);
    EXPECT_EQ(Count(log, "A enter Zone"), 1);
    for (const char* line : {"Zone enter B", "Zone exit B", "B enter Zone", "B exit Zone"}) {
        EXPECT_EQ(Count(log, line), 0) << line;
    }
    b->SetActive(true);
    world.Step();
    EXPECT_EQ(Count(log, "Zone enter B"), 1);
    EXPECT_EQ(Count(log, "B enter Zone"), 1);
    EXPECT_EQ(Count(log, "Zone exit B"), 0);
}
