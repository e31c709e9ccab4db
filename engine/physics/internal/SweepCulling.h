#pragma once

// Continuous collision without the searches that cannot find anything. Bullet sweeps a sphere along the
// step of each fast body, and every object whose bounds the sweep crosses goes through an iterative search
// for the time of impact, which reports a hit only once the sphere comes within a millimetre of it. Most
// of those objects the sphere never comes near: for spheres, capsules, boxes and compounds of them that is
// known exactly and cheaply, and such objects are passed over. The sweeps find what they found before.

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <LinearMath/btTransform.h>

class btCollisionShape;

namespace engine::physics_detail {

/// The least gap between the surfaces of a sphere of `radius`, whose centre moves in a straight line from
/// `from` to `to`, and `shape` placed at `where`; zero or less when they meet on the way (how deep they go
/// is not measured). Spheres, capsules, boxes and compounds of them are measured exactly, each the way
/// Bullet takes it (its inner shape with its margin round it); any other shape answers minus infinity, "it
/// may touch".
btScalar SweptSphereGap(const btVector3& from, const btVector3& to, btScalar radius,
                        const btCollisionShape& shape, const btTransform& where);

/// The world's broadphase. While `sweeping` is set, every ray test asked of it is a sweep of continuous
/// collision, and the objects its sphere stays clear of are left out of the sweep.
class SweepCullingBroadphase : public btDbvtBroadphase {
public:
    /// Set by the world around its continuous collision, and only there.
    void SetSweeping(bool on) { sweeping = on; }

    void rayTest(const btVector3& from, const btVector3& to, btBroadphaseRayCallback& callback,
                 const btVector3& aabbMin, const btVector3& aabbMax) override;

private:
    bool sweeping = false;
};

} // namespace engine::physics_detail
