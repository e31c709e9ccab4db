#include "engine/physics/internal/CapsuleBoxCollision.h"

#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <utility>

namespace engine::physics_detail {

namespace {

// The nearest point of the box centred at the origin with half extents `h`, and the squared distance to it.
btVector3 Clamped(const btVector3& p, const btVector3& h) {
    return {std::clamp(p.x(), -h.x(), h.x()), std::clamp(p.y(), -h.y(), h.y()),
            std::clamp(p.z(), -h.z(), h.z())};
}

btScalar SquaredOutside(const btVector3& p, const btVector3& h) {
    return (p - Clamped(p, h)).length2();
}

// The point of the segment a + t d (t from 0 to 1) nearest the box. Its squared distance to the box is one
// quadratic piece per axis between the places where the segment crosses the box's planes, so the nearest
// point is at an end, at a crossing, or where the slope of the piece it lies on is zero.
btScalar NearestOnSegment(const btVector3& a, const btVector3& d, const btVector3& h, btScalar& squared) {
    btScalar cuts[8];
    int count = 0;
    cuts[count++] = 0;
    cuts[count++] = 1;
    for (int i = 0; i < 3; ++i) {
        if (d[i] == btScalar(0)) {
            continue;
        }
        for (btScalar plane : {h[i], -h[i]}) {
            btScalar t = (plane - a[i]) / d[i];
            if (t > btScalar(0) && t < btScalar(1)) {
                cuts[count++] = t;
            }
        }
    }
    // At most eight, so sorted in place one by one.
    for (int k = 1; k < count; ++k) {
        for (int j = k; j > 0 && cuts[j] < cuts[j - 1]; --j) {
            std::swap(cuts[j], cuts[j - 1]);
        }
    }
    btScalar best = 0;
    squared = SquaredOutside(a, h);
    for (int k = 0; k + 1 < count; ++k) {
        btScalar from = cuts[k];
        btScalar to = cuts[k + 1];
        btScalar middle = (from + to) * btScalar(0.5);
        // On this piece the squared distance is A t² + B t + C.
        btScalar quadratic = 0;
        btScalar linear = 0;
        for (int i = 0; i < 3; ++i) {
            btScalar x = a[i] + middle * d[i];
            if (x > h[i] || x < -h[i]) {
                btScalar plane = x > h[i] ? h[i] : -h[i];
                quadratic += d[i] * d[i];
                linear += btScalar(2) * d[i] * (a[i] - plane);
            }
        }
        btScalar t = quadratic > btScalar(0) ? std::clamp(-linear / (btScalar(2) * quadratic), from, to) : to;
        btScalar here = SquaredOutside(a + d * t, h);
        if (here < squared) {
            squared = here;
            best = t;
        }
    }
    return best;
}

// The way out of the box for a segment that reaches into it: of the box's face normals and the crossings of
// the segment with the box's edges, the direction that moves it out least far.
btScalar WayOut(const btVector3& a, const btVector3& d, const btVector3& h, btVector3& normal,
                btVector3& deepest) {
    btVector3 axes[6];
    int count = 0;
    for (int i = 0; i < 3; ++i) {
        btVector3 axis(0, 0, 0);
        axis[i] = 1;
        axes[count++] = axis;
    }
    btScalar length = d.length();
    for (int i = 0; i < 3 && length > btScalar(0); ++i) {
        btVector3 edge(0, 0, 0);
        edge[i] = 1;
        btVector3 across = d.cross(edge);
        btScalar size = across.length();
        if (size > btScalar(1e-4) * length) {
            axes[count++] = across / size;
        }
    }
    btScalar least = std::numeric_limits<btScalar>::infinity();
    const btVector3 b = a + d;
    const btScalar flat = btScalar(1e-4) * (btScalar(1) + length);
    for (int k = 0; k < count; ++k) {
        for (btScalar side : {btScalar(1), btScalar(-1)}) {
            btVector3 n = axes[k] * side;
            btScalar reach = h.dot(n.absolute());
            btScalar alongA = a.dot(n);
            btScalar alongB = b.dot(n);
            btScalar out = reach - std::min(alongA, alongB);
            if (out < least) {
                least = out;
                normal = n;
                // The end furthest in; the middle when the segment lies flat against this face.
                deepest =
                    std::fabs(alongA - alongB) < flat ? (a + b) * btScalar(0.5) : (alongA < alongB ? a : b);
            }
        }
    }
    return least;
}

class CapsuleBoxAlgorithm : public btActivatingCollisionAlgorithm {
public:
    CapsuleBoxAlgorithm(const btCollisionAlgorithmConstructionInfo& info,
                        const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                        bool swapped)
        : btActivatingCollisionAlgorithm(info, body0, body1), manifold(info.m_manifold), swapped(swapped) {}

    ~CapsuleBoxAlgorithm() override {
        if (ownManifold && manifold) {
            m_dispatcher->releaseManifold(manifold);
        }
    }

    void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                          const btDispatcherInfo&, btManifoldResult* result) override {
        if (!manifold) {
            manifold = m_dispatcher->getNewManifold(body0->getCollisionObject(), body1->getCollisionObject());
            ownManifold = true;
        }
        result->setPersistentManifold(manifold);
        const btCollisionObjectWrapper* capsuleSide = swapped ? body1 : body0;
        const btCollisionObjectWrapper* boxSide = swapped ? body0 : body1;
        const auto* capsule = static_cast<const btCapsuleShape*>(capsuleSide->getCollisionShape());
        const auto* box = static_cast<const btBoxShape*>(boxSide->getCollisionShape());
        // One point a step, as Bullet's own search gives: the manifold keeps the points of earlier steps.
        CapsuleBoxContact contact =
            CapsuleBoxClosest(capsuleSide->getWorldTransform(), capsule->getUpAxis(),
                              capsule->getHalfHeight(), capsule->getRadius(), boxSide->getWorldTransform(),
                              box->getHalfExtentsWithoutMargin(), box->getMargin());
        if (contact.distance <
            manifold->getContactBreakingThreshold() + result->m_closestPointDistanceThreshold) {
            // Bullet takes the normal pointing at the first body and the point on the second.
            if (swapped) {
                result->addContactPoint(-contact.normalOnBox, contact.pointOnCapsule, contact.distance);
            } else {
                result->addContactPoint(contact.normalOnBox, contact.pointOnBox, contact.distance);
            }
        }
        if (ownManifold) {
            result->refreshContactPoints();
        }
    }

    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return 1;
    }

    void getAllContactManifolds(btManifoldArray& manifolds) override {
        if (manifold && ownManifold) {
            manifolds.push_back(manifold);
        }
    }

private:
    btPersistentManifold* manifold = nullptr;
    bool ownManifold = false;
    bool swapped = false;
};

} // namespace

CapsuleBoxContact CapsuleBoxClosest(const btTransform& capsule, int up, btScalar halfHeight, btScalar radius,
                                    const btTransform& box, const btVector3& halfExtents,
                                    btScalar boxMargin) {
    // The capsule's segment in the box's own space, where the box sits square at the origin.
    btVector3 end(0, 0, 0);
    end[up] = halfHeight;
    const btTransform toBox = box.inverse() * capsule;
    const btVector3 a = toBox(-end);
    const btVector3 d = toBox(end) - a;

    btScalar squared = 0;
    btScalar t = NearestOnSegment(a, d, halfExtents, squared);
    btVector3 normal(0, 1, 0);
    btVector3 onSegment = a;
    btVector3 onBox = a;
    btScalar gap = 0;
    // Far enough out for the direction between the nearest points to be a clear normal.
    if (squared > btScalar(1e-10)) {
        onSegment = a + d * t;
        onBox = Clamped(onSegment, halfExtents);
        gap = std::sqrt(squared);
        normal = (onSegment - onBox) / gap;
    } else {
        gap = -WayOut(a, d, halfExtents, normal, onSegment);
        onBox = onSegment - normal * gap;
    }

    CapsuleBoxContact contact;
    contact.normalOnBox = box.getBasis() * normal;
    contact.pointOnBox = box(onBox + normal * boxMargin);
    contact.pointOnCapsule = box(onSegment - normal * radius);
    contact.distance = gap - radius - boxMargin;
    return contact;
}

btScalar SegmentBoxDistanceSquared(const btVector3& a, const btVector3& d, const btVector3& halfExtents) {
    btScalar squared = 0;
    NearestOnSegment(a, d, halfExtents, squared);
    return squared;
}

btCollisionAlgorithm*
CapsuleBoxCreateFunc::CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                               const btCollisionObjectWrapper* body0,
                                               const btCollisionObjectWrapper* body1) {
    void* memory = info.m_dispatcher1->allocateCollisionAlgorithm(sizeof(CapsuleBoxAlgorithm));
    return new (memory) CapsuleBoxAlgorithm(info, body0, body1, m_swapped);
}

} // namespace engine::physics_detail
