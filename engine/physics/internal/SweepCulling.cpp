#include "engine/physics/internal/SweepCulling.h"
#include "engine/physics/internal/CapsuleBoxCollision.h"

#include <BulletCollision/BroadphaseCollision/btBroadphaseProxy.h>
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::physics_detail {

namespace {

// Bullet's search stops a millimetre short of a surface; a centimetre of room leaves its rounding and ours
// well inside.
constexpr btScalar CLEARANCE = btScalar(0.01);

constexpr btScalar MAY_TOUCH = -std::numeric_limits<btScalar>::infinity();

btScalar PointSegmentSquared(const btVector3& p, const btVector3& a, const btVector3& d) {
    btScalar length2 = d.length2();
    btScalar t = length2 > btScalar(0) ? std::clamp((p - a).dot(d) / length2, btScalar(0), btScalar(1)) : 0;
    return (a + d * t - p).length2();
}

// The squared distance between the segments a + s d and b + t e, s and t from 0 to 1.
btScalar SegmentSegmentSquared(const btVector3& a, const btVector3& d, const btVector3& b,
                               const btVector3& e) {
    const btScalar dd = d.length2();
    const btScalar ee = e.length2();
    const btVector3 r = a - b;
    if (dd <= btScalar(0)) {
        return PointSegmentSquared(a, b, e);
    }
    if (ee <= btScalar(0)) {
        return PointSegmentSquared(b, a, d);
    }
    const btScalar de = d.dot(e);
    const btScalar dr = d.dot(r);
    const btScalar er = e.dot(r);
    const btScalar denominator = dd * ee - de * de;
    // Parallel segments have a whole run of nearest points; any s will do, then t follows from it.
    btScalar s = denominator > btScalar(1e-12) * dd * ee
                     ? std::clamp((de * er - dr * ee) / denominator, btScalar(0), btScalar(1))
                     : btScalar(0);
    btScalar t = (de * s + er) / ee;
    if (t < btScalar(0) || t > btScalar(1)) {
        t = std::clamp(t, btScalar(0), btScalar(1));
        s = std::clamp((de * t - dr) / dd, btScalar(0), btScalar(1));
    }
    return (a + d * s - (b + e * t)).length2();
}

// The distance from the segment a + s d to the shape's inner shape, less the shape's rounding.
btScalar SegmentGap(const btVector3& a, const btVector3& d, const btCollisionShape& shape,
                    const btTransform& where) {
    switch (shape.getShapeType()) {
    case SPHERE_SHAPE_PROXYTYPE: {
        const auto& sphere = static_cast<const btSphereShape&>(shape);
        return std::sqrt(PointSegmentSquared(where.getOrigin(), a, d)) - sphere.getRadius();
    }
    case CAPSULE_SHAPE_PROXYTYPE: {
        const auto& capsule = static_cast<const btCapsuleShape&>(shape);
        const btVector3 axis = where.getBasis().getColumn(capsule.getUpAxis()) * capsule.getHalfHeight();
        const btVector3 bottom = where.getOrigin() - axis;
        return std::sqrt(SegmentSegmentSquared(a, d, bottom, axis * btScalar(2))) - capsule.getRadius();
    }
    case BOX_SHAPE_PROXYTYPE: {
        const auto& box = static_cast<const btBoxShape&>(shape);
        const btVector3 inBoxA = where.invXform(a);
        const btVector3 inBoxD = where.getBasis().transpose() * d;
        return std::sqrt(SegmentBoxDistanceSquared(inBoxA, inBoxD, box.getHalfExtentsWithoutMargin())) -
               box.getMargin();
    }
    case COMPOUND_SHAPE_PROXYTYPE: {
        const auto& compound = static_cast<const btCompoundShape&>(shape);
        btScalar least = std::numeric_limits<btScalar>::infinity();
        for (int i = 0; i < compound.getNumChildShapes() && least > MAY_TOUCH; ++i) {
            least = std::min(
                least, SegmentGap(a, d, *compound.getChildShape(i), where * compound.getChildTransform(i)));
        }
        return least;
    }
    default:
        return MAY_TOUCH;
    }
}

// Stands between the broadphase and a sweep's own callback, passing on only the objects the sweep's sphere
// may touch. The broadphase reads the ray's cached direction and length from the callback it is given, so
// they are copied over.
class CullingCallback : public btBroadphaseRayCallback {
public:
    CullingCallback(btBroadphaseRayCallback& sweep, const btVector3& from, const btVector3& to,
                    btScalar radius)
        : sweep(sweep), from(from), motion(to - from), radius(radius) {
        m_rayDirectionInverse = sweep.m_rayDirectionInverse;
        m_signs[0] = sweep.m_signs[0];
        m_signs[1] = sweep.m_signs[1];
        m_signs[2] = sweep.m_signs[2];
        m_lambda_max = sweep.m_lambda_max;
    }

    bool process(const btBroadphaseProxy* proxy) override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (SegmentGap(from, motion, *object->getCollisionShape(), object->getWorldTransform()) - radius >
            CLEARANCE) {
            return true;
        }
        return sweep.process(proxy);
    }

private:
    btBroadphaseRayCallback& sweep;
    btVector3 from;
    btVector3 motion;
    btScalar radius;
};

} // namespace

btScalar SweptSphereGap(const btVector3& from, const btVector3& to, btScalar radius,
                        const btCollisionShape& shape, const btTransform& where) {
    return SegmentGap(from, to - from, shape, where) - radius;
}

void SweepCullingBroadphase::rayTest(const btVector3& from, const btVector3& to,
                                     btBroadphaseRayCallback& callback, const btVector3& aabbMin,
                                     const btVector3& aabbMax) {
    if (!sweeping) {
        btDbvtBroadphase::rayTest(from, to, callback, aabbMin, aabbMax);
        return;
    }
    // The sweep's bounds are its sphere's round its centre: the largest of them covers the sphere.
    btScalar radius = std::max(aabbMax[aabbMax.maxAxis()], -aabbMin[aabbMin.minAxis()]);
    CullingCallback culling(callback, from, to, radius);
    btDbvtBroadphase::rayTest(from, to, culling, aabbMin, aabbMax);
}

} // namespace engine::physics_detail
