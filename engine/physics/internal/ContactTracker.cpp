/*
 * Finds which collider pairs began, lasted or ended by merging two sorted lists, then tells the
 * game objects on both sides. Dispatch first delivers waiting exits, then merges, then walks the
 * events, which refer to pairs by index. Callbacks may take colliders out of the world in the
 * middle of that walk, so while the dispatching flag is set pairs are only marked as dropped and
 * their exits queued. The marked pairs are erased and the queue is emptied after the walk.
 */
#include "engine/physics/internal/ContactTracker.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/Rigidbody.h"

#include "engine/core/GameObject.h"

#include <algorithm>

namespace engine::physics_detail {

namespace {

bool IsExit(EventKind kind) {
    return kind == EventKind::TriggerExit || kind == EventKind::CollisionExit;
}

void Call(Component* c, EventKind kind, Collider& other, const Collision& collision) {
    switch (kind) {
    case EventKind::TriggerEnter:
        c->OnTriggerEnter(other);
        break;
    case EventKind::TriggerStay:
        c->OnTriggerStay(other);
        break;
    case EventKind::TriggerExit:
        c->OnTriggerExit(other);
        break;
    case EventKind::CollisionEnter:
        c->OnCollisionEnter(collision);
        break;
    case EventKind::CollisionStay:
        c->OnCollisionStay(collision);
        break;
    case EventKind::CollisionExit:
        c->OnCollisionExit(collision);
        break;
    }
}

void CallObject(GameObject* object, EventKind kind, Collider& other, const Collision& collision) {
    // An earlier callback may have destroyed or deactivated the object.
    if (!object || !object->alive() || !object->activeInHierarchy()) {
        return;
    }
    // Components added by a callback wait for the next event.
    std::size_t count = object->components().size();
    // The size is read again on each turn because a callback may remove components, and the
    // component is fetched by index because the array may have moved.
    for (std::size_t k = 0; k < count && k < object->components().size(); ++k) {
        Component* c = object->components()[k].get();
        if (c->alive() && c->isActiveAndEnabled()) {
            Call(c, kind, other, collision);
        }
    }
}

} // namespace

// Null for a collider that has no record or belongs to no body.
Rigidbody* ContactTracker::BodyOf(const Collider* collider) {
    if (collider->record && collider->record->body) {
        return collider->record->body->component;
    }
    return nullptr;
}

// Room for the pairs of a busy match from the start, so that a step does not allocate.
ContactTracker::ContactTracker() {
    constexpr std::size_t PAIRS = 256;
    // These are starting capacities, not limits: 1024 points and 512 events. Swapping and clearing
    // the lists later keeps their storage.
    pointList.reserve(4 * PAIRS);
    currentPairs.reserve(PAIRS);
    nextPairs.reserve(PAIRS);
    ended.reserve(PAIRS);
    eventList.reserve(2 * PAIRS);
    scratch.contacts.reserve(16);
}

void ContactTracker::Advance() {
    eventList.clear();
    ended.clear();
    std::size_t i = 0;
    std::size_t j = 0;
    auto exitOf = [](const ContactPair& pair) {
        return pair.trigger ? EventKind::TriggerExit : EventKind::CollisionExit;
    };
    while (i < currentPairs.size() || j < nextPairs.size()) {
        // Both lists are sorted, so the smaller front pair is missing from the other list. With
        // current pairs 1-2 and 3-4 and next pairs 3-4 and 3-5, 1-2 exits, 3-4 stays and 3-5
        // enters.
        if (j == nextPairs.size() || (i < currentPairs.size() && currentPairs[i] < nextPairs[j])) {
            ended.push_back(currentPairs[i]);
            // An exit refers to a copy, because the list that held the pair is swapped away below.
            eventList.push_back({exitOf(currentPairs[i]), ended.size() - 1});
            ++i;
        } else if (i == currentPairs.size() || nextPairs[j] < currentPairs[i]) {
            nextPairs[j].fresh = true;
            eventList.push_back(
                {nextPairs[j].trigger ? EventKind::TriggerEnter : EventKind::CollisionEnter, j});
            ++j;
        } else {
            EventKind kind = nextPairs[j].trigger ? EventKind::TriggerStay : EventKind::CollisionStay;
            if (nextPairs[j].trigger != currentPairs[i].trigger) {
                // A collider became a trigger (or the reverse) while touching: the old kind ends.
                ended.push_back(currentPairs[i]);
                eventList.push_back({exitOf(currentPairs[i]), ended.size() - 1});
                kind = nextPairs[j].trigger ? EventKind::TriggerEnter : EventKind::CollisionEnter;
                nextPairs[j].fresh = true;
            }
            eventList.push_back({kind, j});
            ++i;
            ++j;
        }
    }
    // Indices taken from the next list now fit the current one. The next list holds the old pairs
    // until it is filled again, which has to happen before another Advance.
    currentPairs.swap(nextPairs);
}

const ContactPair& ContactTracker::PairOf(const PairEvent& event) const {
    return IsExit(event.kind) ? ended[event.pair] : currentPairs[event.pair];
}

// Exits left over from between steps go out before this step's events, so an old contact ends
// before a new one begins.
void ContactTracker::Dispatch() {
    FlushExits();
    Advance();
    dispatching = true;
    for (const PairEvent& event : eventList) {
        const ContactPair& pair = PairOf(event);
        if (!IsExit(event.kind) && (pair.dropped || !pair.a->record || !pair.b->record)) {
            continue; // left the world during an earlier callback; the exits of what it had entered follow
        }
        if (!IsExit(event.kind)) {
            // Cleared before the delivery: if the enter callback itself removes a collider,
            // DropPairs sees an enter that was told and queues its exit.
            currentPairs[event.pair].fresh = false;
        }
        Deliver(event.kind, pair);
    }
    dispatching = false;
    std::erase_if(currentPairs, [](const ContactPair& pair) { return pair.dropped; });
    FlushExits();
}

void ContactTracker::FlushExits() {
    if (dispatching) {
        return;
    }
    // Callbacks may queue further exits, so the batch is moved out before it is walked and the
    // loop runs until no more arrive. These exits carry no velocities, impulse or contacts.
    while (!exits.empty()) {
        std::vector<Exit> batch;
        batch.swap(exits);
        dispatching = true;
        for (const Exit& exit : batch) {
            ContactPair pair;
            pair.a = exit.a;
            pair.b = exit.b;
            pair.trigger = exit.trigger;
            Deliver(exit.trigger ? EventKind::TriggerExit : EventKind::CollisionExit, pair);
        }
        dispatching = false;
    }
}

// While events are being walked, a pair that is still fresh gets no exit, and Dispatch then skips
// its enter: if 3-5 begins this step and an earlier callback removes 5, neither is told.
void ContactTracker::DropPairs(const Collider* collider) {
    for (ContactPair& pair : currentPairs) {
        if (!pair.dropped && (pair.a == collider || pair.b == collider)) {
            // A pair whose enter was never told has nothing to end.
            if (!(dispatching && pair.fresh)) {
                exits.push_back({pair.a, pair.b, pair.trigger});
            }
            pair.dropped = true;
        }
    }
    // While callbacks run, events still point into the list by index; the dropped pairs go after them.
    if (!dispatching) {
        std::erase_if(currentPairs, [](const ContactPair& pair) { return pair.dropped; });
    }
}

// The queue holds plain pointers that delivery follows, so a collider named in it has to outlive
// its exit.
bool ContactTracker::ExitWaits(const Collider* collider) const {
    return std::any_of(exits.begin(), exits.end(),
                       [collider](const Exit& e) { return e.a == collider || e.b == collider; });
}

void ContactTracker::FillCollision(Collision& collision, const ContactPair& pair, bool forA, EventKind kind) {
    Collider* other = forA ? pair.b : pair.a;
    Collider* self = forA ? pair.a : pair.b;
    collision.collider = other;
    collision.gameObject = other->gameObject();
    collision.transform = other->transform();
    collision.rigidbody = BodyOf(other);
    // The other side's velocity minus one's own: with a at 5 along x and b at rest, a is told -5
    // and b is told 5.
    collision.relativeVelocity = forA ? pair.velocityB - pair.velocityA : pair.velocityA - pair.velocityB;
    collision.impulse = forA ? pair.impulseOnA : -pair.impulseOnA;
    collision.contacts.clear();
    // The points of an ended pair belonged to an earlier step and its range no longer fits the
    // list.
    if (kind == EventKind::CollisionExit) {
        return;
    }
    for (std::size_t p = 0; p < pair.pointCount; ++p) {
        const PairPoint& point = pointList[pair.firstPoint + p];
        collision.contacts.push_back(
            {point.position, forA ? point.normalOnA : -point.normalOnA, point.separation, self, other});
    }
}

void ContactTracker::Deliver(EventKind kind, const ContactPair& pair) {
    bool collisionEvent = kind == EventKind::CollisionEnter || kind == EventKind::CollisionStay ||
                          kind == EventKind::CollisionExit;
    for (int side = 0; side < 2; ++side) {
        Collider* self = side == 0 ? pair.a : pair.b;
        Collider* other = side == 0 ? pair.b : pair.a;
        if (collisionEvent) {
            // Filled anew for each side because the velocity, impulse and normals change sign.
            // Trigger callbacks do not receive this scratch value.
            FillCollision(scratch, pair, side == 0, kind);
        }
        GameObject* object = self->gameObject();
        // Looked up before this side's callbacks run, so a callback that takes the collider out of
        // the world does not change who is told.
        Rigidbody* body = BodyOf(self);
        CallObject(object, kind, *other, scratch);
        // A collider on another object than its body tells both objects; when they are the same,
        // it is told once.
        if (body && body->gameObject() != object) {
            CallObject(body->gameObject(), kind, *other, scratch);
        }
    }
}

} // namespace engine::physics_detail
