#include "engine/core/Event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::Event;
using engine::EventToken;

TEST(Event, SubscribersRunInOrderAndChangesDuringAnInvokeWaitForTheNext) {
    Event<int> scored;
    std::vector<std::string> calls;
    EventToken second = 0;
    scored.Subscribe([&](int v) {
        calls.push_back("first " + std::to_string(v));
        scored.Unsubscribe(second);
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
