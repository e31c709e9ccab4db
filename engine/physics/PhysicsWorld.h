#pragma once

#include "engine/core/Subsystem.h"
#include "engine/core/Vector3.h"

#include <memory>

namespace engine {

class Cloth;
class Collider;
class Joint;
class Rigidbody;

/// How a physics world is set up.
struct PhysicsSettings {
    Vector3 gravity{0.0f, -9.81f, 0.0f};
    /// Bullet steps per fixed step, rounded down to a power of two: two keep a ragdoll's joints together
    /// under jumps of tens of units on bodies of a few hundred grams.
    int substeps = 2;
    /// Constraint solver passes per substep; more keep long joint chains tighter.
    int solverIterations = 20;
    /// Bodies slower than these (units and radians per second) for two seconds fall asleep.
    float sleepLinearSpeed = 0.08f;
    float sleepAngularSpeed = 0.1f;
    /// Whether cloths move. They push nothing, so where nothing is drawn (a headless run) they may hang
    /// still in their rest shape and cost nothing.
    bool moveCloths = true;
};

/// The physics simulation. The program (or a test) owns one and adds it to the frame loop; while it lives,
/// rigid bodies, colliders, joints and cloths join it when they are enabled and leave when disabled.
/// Each fixed step it syncs kinematic and static objects from their transforms, steps, writes dynamic
/// bodies back to their transforms and then runs the trigger and collision callbacks, ordered by the
/// creation order of the colliders involved. Layers 0 to 31 all collide with each other until told not to.
class PhysicsWorld : public Subsystem {
public:
    static constexpr int LAYER_COUNT = 32;

    explicit PhysicsWorld(const PhysicsSettings& settings = {});
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// The world components join: the most recently made one still alive, or null.
    static PhysicsWorld* active();

    Vector3 gravity() const;
    void SetGravity(const Vector3& gravity);
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;

    /// One step of `dt` seconds and its callbacks. The frame loop calls it; tests and benchmarks may too.
    void FixedStep(float dt) override;
    /// Gathers debug lines for colliders and cloths once per frame while debug drawing is on.
    void AfterLateUpdate() override;
    /// Adds the lines of every collider, joint and cloth to DebugDraw now.
    void DrawDebugLines();

    // Used by the physics components.
    void Add(Rigidbody* body);
    void Remove(Rigidbody* body);
    void Add(Collider* collider);
    void Remove(Collider* collider);
    void Add(Joint* joint);
    void Remove(Joint* joint);
    void Add(Cloth* cloth);
    void Remove(Cloth* cloth);
    /// Runs, in every world, the exits still waiting on a collider that is about to be freed.
    static void Forget(Collider* collider);

    struct Impl;

private:
    std::unique_ptr<Impl> impl;
};

} // namespace engine
