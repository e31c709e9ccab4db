#include "engine/physics/internal/SweepCulling.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletCollision/CollisionShapes/btCylinderShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <vector>

using namespace engine::physics_detail;

namespace {

btTransform At(const btVector3& position, const btQuaternion& rotation = btQuaternion::getIdentity()) {
    return btTransform(rotation, position);
}

btBoxShape Box(const btVector3& outerHalf, btScalar margin) {
    btBoxShape box(outerHalf);
    box.setMargin(margin);
    return box;
}

// The shapes a match sweeps past: the floor, a limb, a head, and the ring made of capsules.
struct Shapes {
    btBoxShape floor = Box({3, 0.5f, 3}, 0.04f);
    btCapsuleShape limb{0.08f, 0.4f};
    btCapsuleShapeX arm{0.06f, 0.3f};
    btSphereShape head{0.15f};
    btCapsuleShapeZ ringPart{0.03f, 0.2f};
    btCompoundShape ring{false};

    Shapes() {
        for (int i = 0; i < 6; ++i) {
            btScalar angle = btScalar(i) * SIMD_2_PI / 6;
            ring.addChildShape(At({0.4f * std::cos(angle), 0, 0.4f * std::sin(angle)},
                                  btQuaternion(btVector3(0, 1, 0), -angle)),
                               &ringPart);
        }
    }
    std::vector<btConvexShape*> convex() { return {&floor, &limb, &arm, &head}; }
};

// Bullet's own smallest gap along the sweep, sampled: its closest-points search at many places on the way.
btScalar SampledGap(const btVector3& from, const btVector3& to, btScalar radius, const btConvexShape& shape,
                    const btTransform& where, int samples) {
    btSphereShape sphere(radius);
    btScalar least = std::numeric_limits<btScalar>::infinity();
    for (int i = 0; i <= samples; ++i) {
        btVoronoiSimplexSolver simplex;
        btGjkEpaPenetrationDepthSolver depth;
        btGjkPairDetector search(&sphere, &shape, &simplex, &depth);
        btDiscreteCollisionDetectorInterface::ClosestPointInput input;
        input.m_transformA = At(from.lerp(to, btScalar(i) / btScalar(samples)));
        input.m_transformB = where;
        btPointCollector result;
        search.getClosestPoints(input, result, nullptr);
        if (result.m_hasResult) {
            least = std::min(least, result.m_distance);
        }
    }
    return least;
}

// Whether Bullet's sweep of the sphere, as continuous collision runs it, hits the shape.
bool BulletHits(const btVector3& from, const btVector3& to, btScalar radius, btCollisionShape& shape,
                const btTransform& where) {
    btCollisionObject object;
    object.setCollisionShape(&shape);
    object.setWorldTransform(where);
    btSphereShape sphere(radius);
    btCollisionWorld::ClosestConvexResultCallback result(from, to);
    btCollisionWorld::objectQuerySingle(&sphere, At(from), At(to), &object, &shape, where, result, 0);
    return result.hasHit();
}

} // namespace

TEST(SweepCulling, TheGapIsTheClosestApproachOfTheSphereToEachKindOfShape) {
    Shapes shapes;
    btCylinderShape cylinder({0.2f, 0.5f, 0.2f});
    struct Case {
        const char* name;
        btVector3 from;
        btVector3 to;
        btCollisionShape* shape;
        btTransform where;
        btScalar gap;
    };
    const btScalar sphere = 0.05f;
    const Case cases[] = {
        // Level over the floor's top at 0.5: the inner box ends 0.04 lower, and the margin brings it back.
        {"over the floor", {-2, 0.8f, 0}, {2, 0.8f, 0}, &shapes.floor, At({0, 0, 0}), 0.8f - 0.5f - sphere},
        // Once the centre reaches the inner box, the gap is the two roundings, however deep it goes.
        {"down into the floor", {0, 1, 0}, {0, 0.3f, 0}, &shapes.floor, At({0, 0, 0}), -0.04f - sphere},
        // Past a standing limb, crossing its axis 0.3 to the side of it.
        {"past a limb",
         {0.3f, 0.1f, -1},
         {0.3f, 0.1f, 1},
         &shapes.limb,
         At({0, 0, 0}),
         0.3f - 0.08f - sphere},
        // Along a lying arm, beyond its end: the nearest point is the arm's end, 0.15 out.
        {"beyond an arm's end",
         {0.5f, 0, 0},
         {0.5f, 1, 0},
         &shapes.arm,
         At({0, 0, 0}),
         0.5f - 0.15f - 0.06f - sphere},
        {"past a head", {-1, 0.5f, 0}, {1, 0.5f, 0}, &shapes.head, At({0, 0.2f, 0}), 0.3f - 0.15f - sphere},
        // Down through the middle of the ring misses every part; down onto its rim meets one.
        {"through the ring", {0, 1, 0}, {0, -1, 0}, &shapes.ring, At({0, 0, 0}), 0.4f - 0.03f - sphere},
        {"onto the rim", {0.4f, 1, 0}, {0.4f, 0.5f, 0}, &shapes.ring, At({0, 0, 0}), 0.5f - 0.03f - sphere},
        {"a cylinder, which it cannot tell",
         {2, 2, 2},
         {3, 3, 3},
         &cylinder,
         At({0, 0, 0}),
         -std::numeric_limits<btScalar>::infinity()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        btScalar gap = SweptSphereGap(c.from, c.to, sphere, *c.shape, c.where);
        if (std::isinf(c.gap)) {
            EXPECT_EQ(gap, c.gap);
        } else {
            EXPECT_NEAR(gap, c.gap, 1e-5f);
        }
    }
}

TEST(SweepCulling, OnRandomSweepsTheGapMatchesBulletsAndNothingBulletHitsIsLeftOut) {
    Shapes shapes;
    std::mt19937 random(7);
    std::uniform_real_distribution<float> unit(-1, 1);
    auto point = [&](float size) { return btVector3(unit(random), unit(random), unit(random)) * size; };
    auto turn = [&]() {
        btQuaternion q(unit(random), unit(random), unit(random), unit(random));
        return q.length2() > 1e-4f ? q.normalized() : btQuaternion::getIdentity();
    };
    int hits = 0;
    int clear = 0;
    for (int i = 0; i < 600; ++i) {
        std::vector<btConvexShape*> convex = shapes.convex();
        btCollisionShape* shape = i % 5 == 4 ? static_cast<btCollisionShape*>(&shapes.ring)
                                             : convex[static_cast<std::size_t>(i % 4)];
        btTransform where = At(point(0.2f), turn());
        btVector3 from = point(1.0f);
        btVector3 to = from + point(0.6f);
        btScalar radius = 0.02f + 0.06f * std::fabs(unit(random));
        SCOPED_TRACE(i);

        btScalar gap = SweptSphereGap(from, to, radius, *shape, where);
        bool hit = BulletHits(from, to, radius, *shape, where);
        hits += hit;
        clear += gap > 0.01f;
        if (hit) {
            EXPECT_LE(gap, 0.01f);
        }
        if (shape != &shapes.ring && gap > 0) {
            // Sampled every 1/400 of the way, the true least gap lies within half a step of the samples'.
            const int samples = 400;
            btScalar sampled =
                SampledGap(from, to, radius, *static_cast<btConvexShape*>(shape), where, samples);
            btScalar step = (to - from).length() / samples;
            EXPECT_LE(gap, sampled + 1e-4f);
            EXPECT_GE(gap, sampled - step * 0.5f - 1e-4f);
        }
    }
    // The poses cover both sides.
    EXPECT_GT(hits, 50);
    EXPECT_GT(clear, 200);
}
