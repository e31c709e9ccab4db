/*
 * Checks at which point of a frame a waiting routine resumes, how nested routines hand control
 * back, and what ends and frees them. Runner writes its hooks and its routines' steps into one log
 * with the frame number in front, so a test can compare the order within a frame and across
 * frames. The tests start routines, step a TestWorld by whole frames, then read that log or the
 * World's routineCount.
 */
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

// Logs its own Update and LateUpdate, and what its routines do, with the frame number.
class Runner : public Component {
public:
    std::vector<std::string> log;

    void Update() override { Mark("Update"); }
    void LateUpdate() override { Mark("LateUpdate"); }

    // Between steps the count is still that of the last frame run, so a routine started after
    // frame 1 logs "1 begin".
    void Mark(const std::string& what) { log.push_back(std::to_string(Time::frameCount()) + " " + what); }

    Routine Waits() {
        Mark("begin");
        co_await NextFrame{};
        Mark("after NextFrame");
        co_await WaitForEndOfFrame{};
        Mark("after EndOfFrame");
        co_await WaitForSeconds{0.04f};
        Mark("after 0.04 s");
    }

    Routine Child(int depth) {
        Mark("child " + std::to_string(depth) + " begin");
        co_await NextFrame{};
        if (depth > 0) {
            // Each level waits one frame before starting the next, but returning costs none:
            // Child(1) begun in frame 1 starts Child(0) in frame 2, and both end in frame 3.
            co_await Child(depth - 1);
        }
        Mark("child " + std::to_string(depth) + " end");
    }

    Routine Parent() {
        Mark("parent begin");
        co_await Child(1);
        Mark("parent end");
    }

    // The label is taken by value because the coroutine keeps its own copy; a reference to the
    // caller's temporary string would dangle after the first wait.
    Routine Forever(std::string label) {
        for (;;) {
            Mark(label);
            co_await NextFrame{};
        }
    }

    bool flag = false;
    Routine Until() {
        // The predicate reads flag through this each time it is checked, so the component has to
        // outlive the wait.
        co_await WaitUntil{[this] { return flag; }};
        Mark("flag seen");
    }
};

// Matches any part of a line, so "Update" also drops the "LateUpdate" lines, and a routine's mark
// containing that word would vanish too.
std::vector<std::string> Without(const std::vector<std::string>& log, const std::string& hook) {
    std::vector<std::string> out;
    for (const auto& line : log) {
        if (line.find(hook) == std::string::npos) {
            out.push_back(line);
        }
    }
    return out;
}

} // namespace

TEST(Routines, EachWaitResumesAtItsPlaceInTheFrame) {
    TestWorld world;
    Runner* r = GameObject::Create("Runner")->AddComponent<Runner>();
    // Gets frame 1 over with, so that the cleared log starts from a known frame number.
    world.Step();
    r->log.clear();
    r->StartRoutine(r->Waits());
    world.Step(5);
    // Started between frames 1 and 2, it runs at once; 0.04 s after the end of frame 2 falls in frame 5.
    EXPECT_EQ(r->log, (std::vector<std::string>{
                          "1 begin",
                          "2 Update",
                          "2 after NextFrame",
                          "2 LateUpdate",
                          "2 after EndOfFrame",
                          "3 Update",
                          "3 LateUpdate",
                          "4 Update",
                          "4 LateUpdate",
                          "5 Update",
                          "5 after 0.04 s",
                          "5 LateUpdate",
                          "6 Update",
                          "6 LateUpdate",
                      }));
}

TEST(Routines, NestedRoutinesRunToTheirEndBeforeTheParentGoesOn) {
    TestWorld world;
    Runner* r = GameObject::Create("Runner")->AddComponent<Runner>();
    world.Step();
    r->log.clear();
    r->StartRoutine(r->Parent());
    world.Step(3);
    EXPECT_EQ(Without(Without(r->log, "Update"), "LateUpdate"),
              (std::vector<std::string>{"1 parent begin", "1 child 1 begin", "2 child 0 begin",
                                        "3 child 0 end", "3 child 1 end", "3 parent end"}));
    EXPECT_EQ(World::Get().routineCount(), 0u);
}

TEST(Routines, StopByNameStopsEveryRoutineOfThatNameOnly) {
    TestWorld world;
    Runner* r = GameObject::Create("Runner")->AddComponent<Runner>();
    // The name belongs to the started routine and not to the coroutine function: all three run
    // Forever, yet only two are "Blink".
    r->StartRoutine("Blink", r->Forever("a"));
    r->StartRoutine("Blink", r->Forever("b"));
    r->StartRoutine("Other", r->Forever("c"));
    world.Step();
    r->StopRoutine("Blink");
    EXPECT_FALSE(r->IsRoutineRunning("Blink"));
    EXPECT_TRUE(r->IsRoutineRunning("Other"));
    r->log.clear();
    world.Step();
    EXPECT_EQ(Without(Without(r->log, "Update"), "LateUpdate"), (std::vector<std::string>{"2 c"}));
}

TEST(Routines, DeactivatingTheObjectStopsItsRoutinesAndDestroyingFreesThem) {
    TestWorld world;
    GameObject* object = GameObject::Create("Runner");
    Runner* r = object->AddComponent<Runner>();
    r->StartRoutine(r->Forever("tick"));
    // flag stays false, so this routine cannot finish by itself and only the deactivation can
    // bring the count to 0.
    r->StartRoutine(r->Until());
    EXPECT_EQ(World::Get().routineCount(), 2u);
    object->SetActive(false);
    EXPECT_EQ(World::Get().routineCount(), 0u);
    object->SetActive(true);
    EXPECT_NE(r->StartRoutine(r->Forever("again")), 0u) << "a routine may start again once active";
    Destroy(object);
    // The object is freed at the end of the frame, so the count is read after a step.
    world.Step();
    EXPECT_EQ(World::Get().routineCount(), 0u);
}

TEST(Routines, WaitUntilResumesOnTheFirstPassAfterItsConditionHolds) {
    TestWorld world;
    Runner* r = GameObject::Create("Runner")->AddComponent<Runner>();
    r->StartRoutine(r->Until());
    world.Step(3);
    EXPECT_TRUE(Without(Without(r->log, "Update"), "LateUpdate").empty());
    // Set between frames 3 and 4, so the wait ends during frame 4.
    r->flag = true;
    world.Step();
    EXPECT_EQ(Without(Without(r->log, "Update"), "LateUpdate"), (std::vector<std::string>{"4 flag seen"}));
}

TEST(Routines, ARoutineMayStopItselfWhileRunning) {
    TestWorld world;
    struct SelfStopper : Component {
        int steps = 0;
        Routine Run() {
            for (;;) {
                ++steps;
                if (steps == 2) {
                    // The coroutine is still executing here, so its frame must last until the
                    // co_await below, from which it is not resumed. StartRoutine brings steps to 1
                    // and the first frame to 2; the four frames after that add nothing.
                    StopRoutine("Run");
                }
                co_await NextFrame{};
            }
        }
    };
    SelfStopper* s = GameObject::Create("S")->AddComponent<SelfStopper>();
    s->StartRoutine("Run", s->Run());
    world.Step(5);
    EXPECT_EQ(s->steps, 2);
    EXPECT_EQ(World::Get().routineCount(), 0u);
}

TEST(Routines, AWaitWhosePredicateOwnsSomethingIsReleasedExactlyOnce) {
    TestWorld world;
    struct Holder : Component {
        // Taken by value, so the coroutine holds its own share for as long as it exists.
        Routine Wait(std::shared_ptr<int> owned) {
            // Named, as the wait's note asks of predicates that own something.
            WaitUntil positive{[owned] { return *owned > 0; }};
            co_await std::move(positive);
            WaitWhile belowTwo{[owned] { return *owned < 2; }};
            co_await std::move(belowTwo);
        }
    };
    auto owned = std::make_shared<int>(0);
    Holder* h = GameObject::Create("Holder")->AddComponent<Holder>();
    h->StartRoutine(h->Wait(owned));
    world.Step(2);
    // The three are the test's own pointer, the routine's argument and the predicate's capture;
    // the check is a lower bound, which leaves room for further copies of the predicate.
    EXPECT_GE(owned.use_count(), 3) << "the routine's argument and the waiting predicate share it";
    *owned = 1;
    // A value of 1 ends the first wait and holds the second, so this step passes from one owning
    // predicate to the next.
    world.Step();
    EXPECT_GE(owned.use_count(), 3);
    *owned = 2;
    world.Step();
    // Only the test's pointer is left: a higher count would mean a share was never released, a
    // lower one that a share was released twice.
    EXPECT_EQ(owned.use_count(), 1) << "the finished routine let go of everything it held";
}
