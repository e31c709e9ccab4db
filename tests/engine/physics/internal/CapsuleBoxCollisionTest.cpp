#include "engine/physics/internal/CapsuleBoxCollision.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>
#include <gtest/gtest.h>

#include <memory>
#include <random>

using namespace engine::physics_detail;

namespace {

struct Pose {
    int up;
    btScalar halfHeight;
    btScalar radius;
    btTransform capsule;
    btVector3 boxHalf; // outer half size, margin included
    btScalar margin;
    btTransform box;
};

std::unique_ptr<btCapsuleShape> MakeCapsule(const Pose& pose) {
    if (pose.up == 0) {
        return std::make_unique<btCapsuleShapeX>(pose.radius, 2 * pose.halfHeight);
    }
    if (pose.up == 2) {
        return std::make_unique<btCapsuleShapeZ>(pose.radius, 2 * pose.halfHeight);
    }
    return std::make_unique<btCapsuleShape>(pose.radius, 2 * pose.halfHeight);
}

// Bullet's general answer for the same pair: its closest points search, with its penetration search inside.
btPointCollector Bullets(const Pose& pose, btBoxShape& box) {
    auto capsule = MakeCapsule(pose);
    btVoronoiSimplexSolver simplex;
    btGjkEpaPenetrationDepthSolver depth;
    btGjkPairDetector search(capsule.get(), &box, &simplex, &depth);
    btDiscreteCollisionDetectorInterface::ClosestPointInput input;
    input.m_transformA = pose.capsule;
    input.m_transformB = pose.box;
    btPointCollector result;
    search.getClosestPoints(input, result, nullptr);
    return result;
}

CapsuleBoxContact Ours(const Pose& pose, const btBoxShape& box) {
    return CapsuleBoxClosest(pose.capsule, pose.up, pose.halfHeight, pose.radius, pose.box,
                             box.getHalfExtentsWithoutMargin(), box.getMargin());
}

btBoxShape MakeBox(const Pose& pose) {
    btBoxShape box(pose.boxHalf);
    box.setMargin(pose.margin);
    return box;
}

} // namespace

// Limbs against the floor, a wall and the board in every pose: apart, touching and reaching in, the gap, the
// normal and the points agree with Bullet's general search to its own precision.
TEST(CapsuleBoxCollision, AgreesWithBulletsGeneralSearchInRandomPoses) {
    std::mt19937 random(17);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    auto vector = [&](float scale) { return btVector3(unit(random), unit(random), unit(random)) * scale; };
    auto turn = [&] {
        btQuaternion q(unit(random), unit(random), unit(random), unit(random));
        return q.length2() > 1e-4f ? q.normalized() : btQuaternion::getIdentity();
    };
    int apart = 0;
    int overlapping = 0;
    for (int i = 0; i < 400; ++i) {
        SCOPED_TRACE(i);
        Pose pose;
        pose.up = i % 3;
        pose.halfHeight = 0.05f + 0.3f * (unit(random) + 1.0f);
        pose.radius = 0.04f + 0.08f * (unit(random) + 1.0f);
        pose.boxHalf = btVector3(0.2f, 0.2f, 0.2f) + vector(0.15f).absolute() * 4.0f;
        pose.margin = 0.04f;
        pose.box = btTransform(turn(), vector(0.5f));
        pose.capsule = btTransform(turn(), pose.box.getOrigin() + vector(1.6f));
        btBoxShape box = MakeBox(pose);
        btPointCollector bullet = Bullets(pose, box);
        ASSERT_TRUE(bullet.m_hasResult);
        CapsuleBoxContact ours = Ours(pose, box);
        if (bullet.m_distance > 0.002f) {
            ++apart;
            EXPECT_NEAR(ours.distance, bullet.m_distance, 2e-4f);
            EXPECT_GT(ours.normalOnBox.dot(bullet.m_normalOnBInWorld), 0.999f);
            EXPECT_LT((ours.pointOnBox - bullet.m_pointInWorld).length(), 2e-3f);
        } else if (bullet.m_distance < -0.002f) {
            ++overlapping;
            // Two ways out can be equally short, so the depth must agree and our way out must be a way out.
            EXPECT_NEAR(ours.distance, bullet.m_distance, 2e-3f);
            Pose moved = pose;
            moved.capsule.getOrigin() += ours.normalOnBox * (0.004f - ours.distance);
            EXPECT_GT(Bullets(moved, box).m_distance, 0.0f);
        }
        EXPECT_NEAR((ours.pointOnCapsule - ours.pointOnBox).dot(ours.normalOnBox), ours.distance, 1e-4f);
    }
    // The poses cover both sides.
    EXPECT_GT(apart, 100);
    EXPECT_GT(overlapping, 50);
}

// Poses whose answer is known exactly: lying flat on the top, standing on a corner's rounding, pushed in
// through a side, and speared through the middle.
TEST(CapsuleBoxCollision, KnownPosesGiveTheirExactGapNormalAndPoints) {
    struct Case {
        const char* name;
        btVector3 capsuleAt;
        btQuaternion capsuleTurn;
        btScalar distance;
        btVector3 normal;
        btVector3 pointOnBox;
        // Lying flat along a face, every point of the segment is as near as any other: only the face is
        // known.
        bool pointKnown;
    };
    const btScalar quarter = SIMD_HALF_PI;
    // A box 2 x 1 x 2 (margin 0.05) with its top at y = 0.5; capsules of radius 0.1 and segment 0.6 along y.
    const Case cases[] = {
        {"flat on the top",
         {0.3f, 0.65f, 0.2f},
         btQuaternion(btVector3(0, 0, 1), quarter),
         0.05f,
         {0, 1, 0},
         {0.3f, 0.5f, 0.2f},
         false},
        {"standing over the top",
         {0.0f, 1.0f, 0.0f},
         btQuaternion::getIdentity(),
         0.1f,
         {0, 1, 0},
         {0.0f, 0.5f, 0.0f},
         true},
        {"pushed into a side",
         {1.05f, 0.0f, 0.0f},
         btQuaternion::getIdentity(),
         -0.05f,
         {1, 0, 0},
         {1.0f, 0.0f, 0.0f},
         false},
        {"speared through the middle",
         {0.0f, 0.2f, 0.0f},
         btQuaternion::getIdentity(),
         -0.7f,
         {0, 1, 0},
         {0.0f, 0.5f, 0.0f},
         true},
    };
    btBoxShape box(btVector3(1.0f, 0.5f, 1.0f));
    box.setMargin(0.05f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CapsuleBoxContact contact =
            CapsuleBoxClosest(btTransform(c.capsuleTurn, c.capsuleAt), 1, 0.3f, 0.1f,
                              btTransform::getIdentity(), box.getHalfExtentsWithoutMargin(), box.getMargin());
        EXPECT_NEAR(contact.distance, c.distance, 1e-5f);
        EXPECT_NEAR(contact.normalOnBox.distance(c.normal), 0.0f, 1e-5f);
        EXPECT_NEAR(contact.pointOnBox.dot(c.normal), c.pointOnBox.dot(c.normal), 1e-5f);
        if (c.pointKnown) {
            EXPECT_NEAR(contact.pointOnBox.distance(c.pointOnBox), 0.0f, 1e-5f);
        }
    }
}
