#pragma once

// Which pairs of colliders began, kept and stopped touching from one step to the next, and the callbacks
// that tell their objects. It sees plain pairs only, so it knows nothing of Bullet.

#include "engine/core/Vector3.h"
#include "engine/physics/Collision.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Collider;
class Rigidbody;

namespace physics_detail {

enum class EventKind { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter, CollisionStay, CollisionExit };

/// One contact point of a solid pair, in world space, with the normal pointing from b towards a.
struct PairPoint {
    Vector3 position;
    Vector3 normalOnA;
    float separation = 0.0f;
};

/// A pair of colliders touching (solid) or overlapping (a trigger), lower creation index first.
struct ContactPair {
    std::uint64_t idA = 0;
    std::uint64_t idB = 0;
    Collider* a = nullptr;
    Collider* b = nullptr;
    bool trigger = false;
    /// Contact points of a solid pair in the tracker's points, and what the callbacks report.
    std::size_t firstPoint = 0;
    std::size_t pointCount = 0;
    Vector3 velocityA;
    Vector3 velocityB;
    Vector3 impulseOnA;
    bool dropped = false;
    /// Began this step and its enter is still to be told: leaving now, it ends untold.
    bool fresh = false;
    bool operator<(const ContactPair& o) const { return idA != o.idA ? idA < o.idA : idB < o.idB; }
};

/// An event of this step: an exit points into the ended pairs, every other kind into the current ones.
struct PairEvent {
    EventKind kind;
    std::size_t pair;
};

class ContactTracker {
public:
    ContactTracker();

    /// This step's pairs, to be filled in pair order (by idA, then idB) before Advance or Dispatch.
    std::vector<ContactPair>& next() { return nextPairs; }
    /// The contact points the next pairs point into.
    std::vector<PairPoint>& points() { return pointList; }

    /// Compares this step's pairs with the last step's: the events in pair order, and this step's pairs
    /// become the current ones.
    void Advance();
    const std::vector<PairEvent>& events() const { return eventList; }
    const ContactPair& PairOf(const PairEvent& event) const;
    const std::vector<ContactPair>& current() const { return currentPairs; }

    /// Advances and runs the callbacks of this step: the pairs that began, lasted and ended, then the exits
    /// of colliders that left the world meanwhile.
    void Dispatch();
    /// Runs the exits still waiting, unless callbacks are running now (they follow when those end).
    void FlushExits();
    /// Every pair the collider was part of ends: their exits wait for the next flush.
    void DropPairs(const Collider* collider);
    /// Whether an exit of this collider waits.
    bool ExitWaits(const Collider* collider) const;

private:
    struct Exit {
        Collider* a = nullptr;
        Collider* b = nullptr;
        bool trigger = false;
    };

    static Rigidbody* BodyOf(const Collider* collider);
    void Deliver(EventKind kind, const ContactPair& pair);
    void FillCollision(Collision& collision, const ContactPair& pair, bool forA, EventKind kind);

    std::vector<PairPoint> pointList;
    std::vector<ContactPair> currentPairs;
    std::vector<ContactPair> nextPairs;
    std::vector<ContactPair> ended;
    std::vector<PairEvent> eventList;
    std::vector<Exit> exits;
    Collision scratch;
    bool dispatching = false;
};

} // namespace physics_detail
} // namespace engine
