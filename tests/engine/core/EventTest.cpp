/*
 * Covers what happens to an Event's subscribers when the list changes during an invoke, when a
 * listening component is destroyed, and when the event is gone before its connection. Subscribers
 * append text to a calls vector, so one comparison checks who ran, in what order and with which
 * value. The lifetime tests subscribe through Component's Listen, so Destroy alone has to end the
 * subscription. World.Step() then carries them past the end of the frame, where destroyed objects
 * are freed.
 */
#include "engine/core/Event.h"

#include "engine/core/GameObject.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::Event;
using engine::EventToken;

TEST(Event, SubscribersRunInOrderAndChangesDuringAnInvokeWaitForTheNext) {
    Event<int> scored;
    std::vector<std::string> calls;
    // Declared before the first lambda, which captures it by reference and reads it only once
    // Invoke runs, when the real token is in place.
    EventToken second = 0;
    scored.Subscribe([&](int v) {
        calls.push_back("first " + std::to_string(v));
        scored.Unsubscribe(second);
        // Runs on each invoke, so two "late" subscribers exist after Invoke(2), but only the one
        // added during Invoke(1) is heard there.
        scored.Subscribe([&](int w) { calls.push_back("late " + std::to_string(w)); });
    });
    second = scored.Subscribe([&](int v) { calls.push_back("second " + std::to_string(v)); });

    scored.Invoke(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "second 1"}))
        << "the subscribers of an invoke are fixed when it begins";
    calls.clear();
    scored.Invoke(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 2", "late 2"}))
        << "the removal and the first addition took effect after the first invoke";
}

TEST(Event, InvokingWithoutSubscribersDoesNothingAndUnsubscribingTwiceIsHarmless) {
    Event<> finished;
    finished.Invoke();
    EventToken token = finished.Subscribe([] {});
    finished.Unsubscribe(token);
    finished.Unsubscribe(token);
    EXPECT_EQ(finished.subscriberCount(), 0u);
}

namespace {

// Records every call it gets; destroying it mid-invoke is what the lifetime tests are about.
class Listener : public engine::Component {
public:
    std::vector<std::string>* calls = nullptr;
    std::string label;
    void ListenTo(Event<int>& event) {
        // The lambda holds this and dereferences calls unchecked, so calls must be set before the
        // first invoke.
        Listen(event, [this](int v) { calls->push_back(label + " " + std::to_string(v)); });
    }
};

} // namespace

TEST(Event, AComponentDestroyedBeforeItsPublisherIsNeverCalledAgain) {
    TestWorld world;
    Event<int> scored;
    std::vector<std::string> calls;
    auto* listener = engine::GameObject::Create("Listener")->AddComponent<Listener>();
    listener->calls = &calls;
    listener->label = "listener";
    listener->ListenTo(scored);

    scored.Invoke(1);
    engine::Destroy(listener->gameObject());
    // Here the object is destroyed but not yet freed; Invoke(3) repeats the check after the
    // freeing.
    scored.Invoke(2);
    world.Step();
    scored.Invoke(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"listener 1"}));
    EXPECT_EQ(scored.subscriberCount(), 0u);
}

TEST(Event, AListenerDestroyedDuringAnInvokeIsSkippedByThatInvoke) {
    TestWorld world;
    Event<int> scored;
    std::vector<std::string> calls;
    auto* second = engine::GameObject::Create("Second")->AddComponent<Listener>();
    second->calls = &calls;
    second->label = "second";
    auto* third = engine::GameObject::Create("Third")->AddComponent<Listener>();
    third->calls = &calls;
    third->label = "third";
    // The first subscriber destroys the others: an object, and a component on its own.
    // Only in the first invoke: by the second, both are freed and their pointers dangle.
    bool destroyed = false;
    scored.Subscribe([&](int v) {
        calls.push_back("first " + std::to_string(v));
        if (!destroyed) {
            destroyed = true;
            engine::Destroy(second->gameObject());
            engine::Destroy(third);
        }
    });
    // These two subscribe after the destroying lambda, so it runs before them; in the other order
    // they would record "second 1" and "third 1" first.
    second->ListenTo(scored);
    third->ListenTo(scored);

    scored.Invoke(1);
    world.Step();
    scored.Invoke(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "first 2"}));
}

TEST(Event, AConnectionOutlivingItsEventReleasesHarmlessly) {
    engine::Connection connection;
    {
        // The inner scope ends the event while the connection lives on, so Release below has no
        // event left to reach.
        Event<int> scored;
        connection = scored.Connect([](int) {});
        EXPECT_TRUE(connection.connected());
    }
    EXPECT_FALSE(connection.connected());
    connection.Release();
}
