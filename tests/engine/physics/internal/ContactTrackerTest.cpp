/*
 * Feeds a ContactTracker hand-written pair lists, step by step, and checks the events it derives
 * by comparing each step with the one before. Step fills next(), calls Advance() and only then
 * reads events(), resolving each through PairOf(). The first test compares whole event lists as
 * text, so order counts as much as content; the second drives the tracker directly to look at the
 * data a pair carries.
 */
#include "engine/physics/internal/ContactTracker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine::physics_detail;

namespace {

// A pair as the reader hands it over: two creation indices, and whether one side is a trigger.
struct Touch {
    std::uint64_t a;
    std::uint64_t b;
    // The default lets a case write {1, 2} for a solid contact and {1, 2, true} for an overlap.
    bool trigger = false;
};

std::string Name(EventKind kind) {
    switch (kind) {
    case EventKind::TriggerEnter:
        return "trigger enter";
    case EventKind::TriggerStay:
        return "trigger stay";
    case EventKind::TriggerExit:
        return "trigger exit";
    case EventKind::CollisionEnter:
        return "enter";
    case EventKind::CollisionStay:
        return "stay";
    case EventKind::CollisionExit:
        return "exit";
    }
    // Reached only by a value outside the cases above; "?" appears in no expected list, so such an
    // event fails the comparison.
    return "?";
}

// One step: this step's pairs in, the events of the step out as "<kind> <a>-<b>".
std::vector<std::string> Step(ContactTracker& tracker, const std::vector<Touch>& touches) {
    // The same tracker serves successive steps, and a pair left in here would count as still
    // touching.
    tracker.next().clear();
    for (const Touch& t : touches) {
        ContactPair pair;
        pair.idA = t.a;
        pair.idB = t.b;
        pair.trigger = t.trigger;
        // Pairs go in as listed, unsorted; the cases below list them by rising a, then b.
        tracker.next().push_back(pair);
    }
    tracker.Advance();
    std::vector<std::string> events;
    for (const PairEvent& event : tracker.events()) {
        // An exit's pair is absent from this step's touches, so the ids have to come from the
        // tracker.
        const ContactPair& pair = tracker.PairOf(event);
        events.push_back(Name(event.kind) + " " + std::to_string(pair.idA) + "-" + std::to_string(pair.idB));
    }
    return events;
}

} // namespace

TEST(ContactTracker, PairsBeginLastAndEndInPairOrder) {
    struct Case {
        const char* name;
        std::vector<std::vector<Touch>> steps;
        std::vector<std::vector<std::string>> events;
    };
    // In the interleaving case the second step drops 1-2, keeps 1-3 and 2-5, and adds 2-4 and 3-4;
    // the events follow the pairs, not the kinds. Indices order as numbers: 1-12 follows 1-9.
    const Case cases[] = {
        {"nothing touches", {{}, {}}, {{}, {}}},
        {"a contact begins, lasts and ends",
         {{{1, 2}}, {{1, 2}}, {}},
         {{"enter 1-2"}, {"stay 1-2"}, {"exit 1-2"}}},
        {"a trigger overlap begins, lasts and ends",
         {{{3, 7, true}}, {{3, 7, true}}, {}},
         {{"trigger enter 3-7"}, {"trigger stay 3-7"}, {"trigger exit 3-7"}}},
        {"a contact that turns into an overlap ends first",
         {{{1, 2}}, {{1, 2, true}}, {{1, 2}}},
         {{"enter 1-2"}, {"exit 1-2", "trigger enter 1-2"}, {"trigger exit 1-2", "enter 1-2"}}},
        {"a pair that parts for one step begins again",
         {{{4, 5}}, {}, {{4, 5}}},
         {{"enter 4-5"}, {"exit 4-5"}, {"enter 4-5"}}},
        {"beginnings, stays and ends interleave by pair",
         {{{1, 2}, {1, 3}, {2, 5}}, {{1, 3}, {2, 4}, {2, 5}, {3, 4}}},
         {{"enter 1-2", "enter 1-3", "enter 2-5"},
          {"exit 1-2", "stay 1-3", "enter 2-4", "stay 2-5", "enter 3-4"}}},
        {"the second index orders pairs with the same first",
         {{{1, 9}}, {{1, 3}, {1, 9}, {1, 12}}, {{1, 3}}},
         {{"enter 1-9"}, {"enter 1-3", "stay 1-9", "enter 1-12"}, {"stay 1-3", "exit 1-9", "exit 1-12"}}},
        {"everything ends at once",
         {{{1, 2}, {2, 3, true}, {6, 8}}, {}},
         {{"enter 1-2", "trigger enter 2-3", "enter 6-8"}, {"exit 1-2", "trigger exit 2-3", "exit 6-8"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new tracker per case, so its first step has no earlier pairs and can only produce
        // enters.
        ContactTracker tracker;
        // Guards the indexing of c.events[s] below.
        ASSERT_EQ(c.steps.size(), c.events.size());
        for (std::size_t s = 0; s < c.steps.size(); ++s) {
            SCOPED_TRACE("step " + std::to_string(s));
            EXPECT_EQ(Step(tracker, c.steps[s]), c.events[s]);
        }
    }
}

TEST(ContactTracker, TheCurrentPairsAreThisStepsAndKeepTheirPoints) {
    ContactTracker tracker;
    tracker.points() = {{{0, 1, 0}, {0, 1, 0}, -0.01f}, {{1, 1, 0}, {0, 1, 0}, -0.02f}};
    ContactPair pair;
    pair.idA = 2;
    pair.idB = 6;
    // Equals the number of entries put in points() above.
    pair.pointCount = 2;
    pair.impulseOnA = {0, 3, 0};
    tracker.next() = {pair};
    tracker.Advance();
    ASSERT_EQ(tracker.current().size(), 1u);
    EXPECT_EQ(tracker.current()[0].pointCount, 2u);
    EXPECT_EQ(tracker.current()[0].impulseOnA.y, 3.0f);
    // The pair that ended is reported from the last step's copy, with what it reported then.
    tracker.next().clear();
    tracker.Advance();
    // The ended pair is no longer here, so PairOf has to find it elsewhere.
    EXPECT_TRUE(tracker.current().empty());
    ASSERT_EQ(tracker.events().size(), 1u);
    const ContactPair& ended = tracker.PairOf(tracker.events()[0]);
    EXPECT_EQ(ended.idA, 2u);
    EXPECT_EQ(ended.impulseOnA.y, 3.0f);
}
