#include "engine/core/App.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

// Records every lifecycle call as "name:Hook".
class Spy : public Component {
public:
    Spy(std::vector<std::string>* calls, std::string label, int order = 0)
        : calls(calls), label(std::move(label)) {
        startOrder = order;
    }
    void Awake() override { Record("Awake"); }
    void OnEnable() override { Record("OnEnable"); }
    void Start() override { Record("Start"); }
    void FixedUpdate() override {
        if (!fixedSeen) {
            Record("FixedUpdate");
            fixedSeen = true;
        }
    }
    void Update() override {
        if (!updateSeen) {
            Record("Update");
            updateSeen = true;
        }
    }
    void OnDisable() override { Record("OnDisable"); }
    void OnDestroy() override { Record("OnDestroy"); }

private:
    void Record(const char* hook) { calls->push_back(label + ":" + hook); }
    std::vector<std::string>* calls;
    std::string label;
    bool fixedSeen = false;
    bool updateSeen = false;
};

} // namespace

TEST(Lifecycle, StartGoesByStartOrderThenCreationAndComesBeforeTheFirstSteps) {
    std::vector<std::string> calls; // outlives the world, whose teardown still calls OnDisable
    TestWorld world;
    {
        ConstructionScope build;
        GameObject* a = GameObject::Create("A");
        a->AddComponent<Spy>(&calls, "hud", 0);
        a->AddComponent<Spy>(&calls, "controller", -10);
        GameObject::Create("B")->AddComponent<Spy>(&calls, "effects", 0);
    }
    // Awake and OnEnable ran when the construction ended, in creation order.
    EXPECT_EQ(calls, (std::vector<std::string>{"hud:Awake", "hud:OnEnable", "controller:Awake",
                                               "controller:OnEnable", "effects:Awake", "effects:OnEnable"}));
    calls.clear();
    world.Step();
    EXPECT_EQ(calls,
              (std::vector<std::string>{"controller:Start", "hud:Start", "effects:Start", "hud:FixedUpdate",
                                        "controller:FixedUpdate", "effects:FixedUpdate", "hud:Update",
                                        "controller:Update", "effects:Update"}));
}

TEST(Lifecycle, InactiveObjectsWakeOnFirstActivationAndDisableWithTheirParent) {
    std::vector<std::string> calls; // outlives the world, whose teardown still calls OnDisable
    TestWorld world;
    GameObject* parent = GameObject::Create("Parent");
    GameObject* child = GameObject::Create("Child", parent->transform());
    child->SetActive(false);
    child->AddComponent<Spy>(&calls, "child");
    EXPECT_TRUE(calls.empty());
    world.Step();
    EXPECT_TRUE(calls.empty()) << "an inactive component neither wakes nor starts";

    child->SetActive(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"child:Awake", "child:OnEnable"}));
    calls.clear();
    parent->SetActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    parent->SetActive(true);
    world.Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"child:OnDisable", "child:OnEnable", "child:Start",
                                               "child:FixedUpdate", "child:Update"}));
}

TEST(Lifecycle, DisabledComponentDoesNotStartUntilEnabled) {
    std::vector<std::string> calls; // outlives the world, whose teardown still calls OnDisable
    TestWorld world;
    Spy* spy = GameObject::Create("A")->AddComponent<Spy>(&calls, "a");
    spy->SetEnabled(false);
    world.Step(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a:Awake", "a:OnEnable", "a:OnDisable"}));
    spy->SetEnabled(true);
    world.Step();
    EXPECT_EQ(calls.back(), "a:Update");
    EXPECT_EQ(calls[3], "a:OnEnable");
    EXPECT_EQ(calls[4], "a:Start");
}

namespace {
// Switches another component on from its Start, as a screen's controller wakes its parts.
class Waker : public Component {
public:
    explicit Waker(Component* target) : target(target) {}
    void Start() override { target->SetEnabled(true); }

private:
    Component* target;
};
} // namespace

// Components waiting to start are looked at again only after something changed; a change made by another
// component's Start is such a change, even with the frames before it quiet.
TEST(Lifecycle, AComponentSwitchedOnByAnotherStartStartsBeforeItsFirstUpdate) {
    std::vector<std::string> calls; // outlives the world, whose teardown still calls OnDisable
    TestWorld world;
    GameObject* object = GameObject::Create("A");
    Spy* spy = object->AddComponent<Spy>(&calls, "late");
    spy->SetEnabled(false);
    world.Step(3);
    calls.clear();
    object->AddComponent<Waker>(spy);
    world.Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"late:OnEnable", "late:Start", "late:Update"}));
}

TEST(Lifecycle, DestroyDisablesAtOnceAndFreesAtTheEndOfTheFrame) {
    std::vector<std::string> calls; // outlives the world, whose teardown still calls OnDisable
    TestWorld world;
    GameObject* root = GameObject::Create("Root");
    GameObject* leaf = GameObject::Create("Leaf", root->transform());
    Spy* spy = leaf->AddComponent<Spy>(&calls, "leaf");
    Ref<Spy> ref = spy;
    Ref<GameObject> rootRef = root;
    world.Step();
    calls.clear();

    Destroy(root);
    EXPECT_FALSE(ref) << "a reference reads null from the moment Destroy is called";
    EXPECT_FALSE(rootRef);
    EXPECT_EQ(calls, (std::vector<std::string>{"leaf:OnDisable"}));
    EXPECT_EQ(GameObject::Find("Leaf"), nullptr);
    world.Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"leaf:OnDisable", "leaf:OnDestroy"}));
    EXPECT_TRUE(World::Get().objects().empty());
}

TEST(Lifecycle, ObjectsDestroyedDuringUpdateAreSkippedSafely) {
    TestWorld world;
    struct Killer : Component {
        Ref<GameObject> victim;
        void Update() override { Destroy(victim.get()); }
    };
    struct Counter : Component {
        int* updates = nullptr;
        void Update() override { ++*updates; }
    };
    int updates = 0;
    Killer* killer = GameObject::Create("Killer")->AddComponent<Killer>();
    GameObject* victim = GameObject::Create("Victim");
    victim->AddComponent<Counter>()->updates = &updates;
    killer->victim = victim;
    world.Step(2);
    EXPECT_EQ(updates, 0) << "destroyed earlier in the same Update pass, so it never updates";
    EXPECT_EQ(GameObject::Find("Victim"), nullptr);
}

// Most components with an Update sit on hidden screens, and a pass looks only at those that could run when
// nothing has changed since the last one; once a hook changes anything, the rest of the pass must still see
// it at once, as it would have walking every component.
TEST(Lifecycle, AnUpdateThatShowsHidesEnablesOrDisablesALaterComponentChangesThatSamePass) {
    enum class Act { Hide, Show, Disable, Enable };
    struct Case {
        Act act;
        std::vector<int> expected; // the frames in which the later component updates
    };
    const Case cases[] = {
        {Act::Hide, {1, 2, 3}},
        {Act::Show, {1, 4, 5}},
        {Act::Disable, {1, 2, 3}},
        {Act::Enable, {1, 4, 5}},
    };
    struct Recorder : Component {
        const int* frame = nullptr;
        std::vector<int> frames;
        void Update() override { frames.push_back(*frame); }
    };
    struct Switcher : Component {
        const int* frame = nullptr;
        Act act = Act::Hide;
        Recorder* target = nullptr;
        void Update() override {
            if (*frame != 4) {
                return;
            }
            switch (act) {
            case Act::Hide:
                target->gameObject()->SetActive(false);
                break;
            case Act::Show:
                target->gameObject()->SetActive(true);
                break;
            case Act::Disable:
                target->SetEnabled(false);
                break;
            case Act::Enable:
                target->SetEnabled(true);
                break;
            }
        }
    };
    for (const Case& c : cases) {
        TestWorld world;
        int frame = 1;
        auto* switcher = GameObject::Create("Switcher")->AddComponent<Switcher>();
        // Hidden components between the two, as the screens not shown are.
        for (int i = 0; i < 8; ++i) {
            GameObject* hidden = GameObject::Create("Hidden");
            hidden->AddComponent<Recorder>()->frame = &frame;
            hidden->SetActive(false);
        }
        auto* target = GameObject::Create("Target")->AddComponent<Recorder>();
        switcher->frame = &frame;
        switcher->act = c.act;
        switcher->target = target;
        target->frame = &frame;
        world.Step();
        if (c.act == Act::Show) {
            target->gameObject()->SetActive(false);
        } else if (c.act == Act::Enable) {
            target->SetEnabled(false);
        }
        for (frame = 2; frame <= 5; ++frame) {
            world.Step();
        }
        EXPECT_EQ(target->frames, c.expected) << "case " << static_cast<int>(c.act);
    }
}
