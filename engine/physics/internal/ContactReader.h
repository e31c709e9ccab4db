#pragma once

// The Bullet side of the contacts: materials combined on every new contact point, and this step's touching
// and overlapping collider pairs read from the dispatcher's manifolds for the contact tracker.

#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/internal/ContactTracker.h"

#include <vector>

namespace engine::physics_detail {

class ContactReader {
public:
    ContactReader() { raw.reserve(1024); }

    /// Has Bullet combine the two colliders' materials on each new contact point.
    static void CombineMaterialsOnContact();
    /// A manifold keeps old points while the shapes slide through each other, which is right for contacts
    /// but would hold a trigger's overlap after the shapes have parted: triggers see only this step's points.
    static void ForgetTriggerPoints(btCollisionDispatcher& dispatcher);
    /// Fills the tracker's next pairs and points from the manifolds, in pair order.
    void Gather(btCollisionDispatcher& dispatcher, ContactTracker& tracker);

private:
    struct RawContact {
        ColliderRecord* a = nullptr;
        ColliderRecord* b = nullptr;
        bool trigger = false;
        PairPoint point;
        float impulse = 0.0f;
        std::size_t order = 0;
    };
    std::vector<RawContact> raw;
};

} // namespace engine::physics_detail
