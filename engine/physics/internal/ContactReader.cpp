/*
 * Turns Bullet's contact manifolds into the sorted collider pairs that the tracker compares from
 * step to step. While Bullet adds contact points, a callback mixes the two materials into them.
 * Gather later flattens the points into one scratch list, sorts it by collider id and folds each
 * run of equal ids into one pair, whose solid points lie side by side in the tracker's point list.
 * Stale trigger points have to be cleared before Bullet collides the shapes again, or Gather would
 * still read them as overlaps.
 */
#include "engine/physics/internal/ContactReader.h"
#include "engine/physics/Collider.h"

#include <algorithm>

namespace engine::physics_detail {

namespace {

// Surfaces sliding slower than this where they meet take the static friction.
constexpr float STATIC_FRICTION_SPEED = 0.05f;

// The user index tells what the user pointer points to. A compound body's child index picks from
// its solids, so that list has to keep the order of the compound's children; a body with a single
// shape ignores the index. Unknown objects, empty bodies and indices out of range give null.
Collider* ColliderOf(const btCollisionObject* object, int index) {
    if (object->getUserIndex() == OBJECT_COLLIDER) {
        return static_cast<ColliderRecord*>(object->getUserPointer())->component;
    }
    if (object->getUserIndex() == OBJECT_BODY) {
        auto* body = static_cast<BodyRecord*>(object->getUserPointer());
        if (body->solids.empty()) {
            return nullptr;
        }
        if (!body->compound) {
            return body->solids.front()->component;
        }
        if (index >= 0 && index < static_cast<int>(body->solids.size())) {
            return body->solids[static_cast<std::size_t>(index)]->component;
        }
    }
    return nullptr;
}

// The same lookup as ColliderOf, stopping at the record because Gather needs its id, trigger flag
// and body.
ColliderRecord* ColliderRecordOf(const btCollisionObject* object, int index) {
    if (object->getUserIndex() == OBJECT_COLLIDER) {
        return static_cast<ColliderRecord*>(object->getUserPointer());
    }
    if (object->getUserIndex() == OBJECT_BODY) {
        auto* body = static_cast<BodyRecord*>(object->getUserPointer());
        if (body->solids.empty()) {
            return nullptr;
        }
        if (!body->compound) {
            return body->solids.front();
        }
        if (index >= 0 && index < static_cast<int>(body->solids.size())) {
            return body->solids[static_cast<std::size_t>(index)];
        }
    }
    return nullptr;
}

// Combines the two colliders' materials on every new contact point.
bool CombineMaterials(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0, int, int index0,
                      const btCollisionObjectWrapper* wrap1, int, int index1) {
    const btCollisionObject* object0 = wrap0->getCollisionObject();
    const btCollisionObject* object1 = wrap1->getCollisionObject();
    // A negative index names no child, so the index of the wrapper stands in for it.
    Collider* a = ColliderOf(object0, index0 >= 0 ? index0 : wrap0->m_index);
    Collider* b = ColliderOf(object1, index1 >= 0 ? index1 : wrap1->m_index);
    // Without a collider on both sides the point keeps the friction and restitution it already
    // has.
    if (!a || !b) {
        return false;
    }
    const PhysicMaterial& ma = a->material();
    const PhysicMaterial& mb = b->material();
    btVector3 va(0, 0, 0);
    btVector3 vb(0, 0, 0);
    if (const btRigidBody* body = btRigidBody::upcast(object0)) {
        // Bullet wants the offset from the centre of mass, so that spin counts too. Objects that
        // are not rigid bodies keep a velocity of zero.
        va = body->getVelocityInLocalPoint(point.getPositionWorldOnA() - body->getCenterOfMassPosition());
    }
    if (const btRigidBody* body = btRigidBody::upcast(object1)) {
        vb = body->getVelocityInLocalPoint(point.getPositionWorldOnB() - body->getCenterOfMassPosition());
    }
    btVector3 relative = va - vb;
    // Takes out the part along the normal and leaves the slide. A relative velocity of (3, -4, 0)
    // on a normal of (0, 1, 0) leaves (3, 0, 0), whose speed of 3 is above 0.05 and selects
    // dynamic friction.
    btVector3 tangential = relative - point.m_normalWorldOnB * relative.dot(point.m_normalWorldOnB);
    bool sliding = tangential.length() > STATIC_FRICTION_SPEED;
    float frictionA = sliding ? ma.dynamicFriction : ma.staticFriction;
    float frictionB = sliding ? mb.dynamicFriction : mb.staticFriction;
    point.m_combinedFriction =
        PhysicMaterial::Combine(frictionA, ma.frictionCombine, frictionB, mb.frictionCombine);
    point.m_combinedRestitution =
        PhysicMaterial::Combine(ma.bounciness, ma.bounceCombine, mb.bounciness, mb.bounceCombine);
    return true;
}

} // namespace

// The callback is one global for all Bullet worlds, and Bullet calls it only when at least one of
// the two objects has the custom material callback flag.
void ContactReader::CombineMaterialsOnContact() {
    gContactAddedCallback = CombineMaterials;
}

void ContactReader::ForgetTriggerPoints(btCollisionDispatcher& dispatcher) {
    int manifolds = dispatcher.getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
        if (manifold->getNumContacts() > 0 &&
            (!manifold->getBody0()->hasContactResponse() || !manifold->getBody1()->hasContactResponse())) {
            manifold->clearManifold();
        }
    }
}

void ContactReader::Gather(btCollisionDispatcher& dispatcher, ContactTracker& tracker) {
    std::vector<PairPoint>& points = tracker.points();
    std::vector<ContactPair>& next = tracker.next();
    raw.clear();
    // Pairs kept from the last step still hold indices into this list, which mean nothing once it
    // is refilled.
    points.clear();
    int manifolds = dispatcher.getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
        int count = manifold->getNumContacts();
        if (count == 0) {
            continue;
        }
        const btCollisionObject* object0 = manifold->getBody0();
        const btCollisionObject* object1 = manifold->getBody1();
        for (int p = 0; p < count; ++p) {
            const btManifoldPoint& point = manifold->getContactPoint(p);
            ColliderRecord* c0 = ColliderRecordOf(object0, point.m_index0);
            ColliderRecord* c1 = ColliderRecordOf(object1, point.m_index1);
            if (!c0 || !c1 || c0 == c1) {
                continue;
            }
            bool trigger = c0->trigger || c1->trigger;
            // A positive distance is a gap: Bullet also keeps points of shapes that are merely
            // close. A trigger needs a real overlap, while a solid pair keeps such points with
            // their separation.
            if (trigger && point.getDistance() > 0.0f) {
                continue;
            }
            RawContact contact;
            // The lower id becomes a. With ids 7 and 3 the two change places, and Bullet's normal,
            // which points towards its first object, is negated below to go on pointing from b
            // towards a.
            bool swap = c1->id < c0->id;
            contact.a = swap ? c1 : c0;
            contact.b = swap ? c0 : c1;
            contact.trigger = trigger;
            if (!trigger) {
                Vector3 normal = FromBullet(point.m_normalWorldOnB);
                contact.point.position =
                    FromBullet((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f);
                contact.point.normalOnA = swap ? -normal : normal;
                contact.point.separation = point.getDistance();
                contact.impulse = point.getAppliedImpulse();
            }
            contact.order = raw.size();
            raw.push_back(contact);
        }
    }
    // By pair, and within a pair in the order the manifolds gave: the order a stable sort keeps, without the
    // buffer a stable sort allocates.
    std::sort(raw.begin(), raw.end(), [](const RawContact& x, const RawContact& y) {
        if (x.a->id != y.a->id) {
            return x.a->id < y.a->id;
        }
        return x.b->id != y.b->id ? x.b->id < y.b->id : x.order < y.order;
    });
    next.clear();
    for (const RawContact& contact : raw) {
        // Sorting has put the points of a pair next to each other, even from several manifolds, so
        // a change of ids marks a new pair.
        if (next.empty() || next.back().idA != contact.a->id || next.back().idB != contact.b->id) {
            ContactPair pair;
            pair.idA = contact.a->id;
            pair.idB = contact.b->id;
            pair.a = contact.a->component;
            pair.b = contact.b->component;
            pair.trigger = contact.trigger;
            pair.firstPoint = points.size();
            // A collider without a body counts as standing still.
            pair.velocityA = contact.a->body ? contact.a->body->stepVelocity : Vector3::zero();
            pair.velocityB = contact.b->body ? contact.b->body->stepVelocity : Vector3::zero();
            next.push_back(pair);
        }
        // Trigger pairs keep a point count of zero. For solid ones the impulses add up along the
        // normals: 2 and 3 on (0, 1, 0) give (0, 5, 0).
        if (!contact.trigger) {
            ContactPair& pair = next.back();
            points.push_back(contact.point);
            ++pair.pointCount;
            pair.impulseOnA += contact.point.normalOnA * contact.impulse;
        }
    }
}

} // namespace engine::physics_detail
