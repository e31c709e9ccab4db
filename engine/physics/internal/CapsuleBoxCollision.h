#pragma once

// Contacts between a capsule and a box, worked out exactly rather than by Bullet's general search for the
// closest points of two convex shapes, which a limb against the floor or a wall would otherwise go through
// on every step. Both shapes are taken as Bullet takes them: the capsule a segment with its radius round it,
// the box its inner box with the margin round it.

#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>
#include <LinearMath/btTransform.h>

namespace engine::physics_detail {

/// The closest points of a capsule and a box, or the deepest point when they overlap.
struct CapsuleBoxContact {
    /// From the box towards the capsule, in world space.
    btVector3 normalOnBox;
    /// On the box's surface and on the capsule's, in world space.
    btVector3 pointOnBox;
    btVector3 pointOnCapsule;
    /// The gap between the surfaces: negative when they overlap.
    btScalar distance = 0;
};

/// `up` is the capsule's axis (0, 1 or 2), `halfHeight` half the length of its segment; `halfExtents` is the
/// box's inner box, `boxMargin` the rounding round it.
CapsuleBoxContact CapsuleBoxClosest(const btTransform& capsule, int up, btScalar halfHeight, btScalar radius,
                                    const btTransform& box, const btVector3& halfExtents, btScalar boxMargin);

/// The squared distance from the segment a + t d (t from 0 to 1) to the box centred at the origin with half
/// extents `halfExtents`: zero when the segment reaches into it.
btScalar SegmentBoxDistanceSquared(const btVector3& a, const btVector3& d, const btVector3& halfExtents);

/// Makes the collision algorithm for capsule-box pairs; `swapped` for pairs that come box first.
struct CapsuleBoxCreateFunc : btCollisionAlgorithmCreateFunc {
    explicit CapsuleBoxCreateFunc(bool swapped) { m_swapped = swapped; }
    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                   const btCollisionObjectWrapper* body0,
                                                   const btCollisionObjectWrapper* body1) override;
};

} // namespace engine::physics_detail
