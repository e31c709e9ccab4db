// One physics step of a scene shaped like a match, through the engine's physics layer and built with Bullet
// directly, so the cost of the layer can be read off against the library's own.

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Cloth.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/PhysicsScene.h"
#include "tests/support/TestWorld.h"

#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>
#include <BulletSoftBody/btSoftBody.h>
#include <BulletSoftBody/btSoftBodyRigidBodyCollisionConfiguration.h>
#include <BulletSoftBody/btSoftRigidDynamicsWorld.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <LinearMath/btAlignedAllocator.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

using namespace engine;

// Every heap allocation of this program is counted: the C++ ones (the engine's) here, Bullet's through its
// own hook below.
namespace {
// Both counters are set at compile time, so they are ready even for allocations made while other
// globals are being built.
std::atomic<long> allocations{0};
std::atomic<long> bulletAllocations{0};
} // namespace

// The replaced operators pair malloc with free; GCC cannot see that they match once it inlines them.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    // Relaxed order is enough, as the count only has to be exact and guards no other data.
    allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc may return null for zero bytes, but operator new must not, so an empty request asks
    // for one byte.
    if (void* p = std::malloc(size ? size : 1)) {
        return p;
    }
    throw std::bad_alloc();
}
// Passing on to the single form counts an array once.
void* operator new[](std::size_t size) {
    return operator new(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop

namespace {

// Goes straight to malloc, so Bullet's blocks never show up in the engine's count.
void* CountedBulletAlloc(std::size_t size) {
    bulletAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size);
}
void BulletFree(void* p) {
    std::free(p);
}

constexpr float STEP = 1.0f / 60.0f;
// A jump every 0.3 s, on the bodies in turn.
constexpr int JUMP_EVERY = 18;

// Even jumps push left and odd ones right, with five heights in turn. Jump 0 gives (-5.5, 8, 0),
// and jump 3 gives (5, 14, 0).
Vector3 JumpImpulse(int jump) {
    return {(jump % 2 ? 5.0f : -5.5f), 8.0f + static_cast<float>(jump % 5) * 2.0f, 0};
}
// Being off the centre, the push also turns the body. Jump 5 gives (0.2, 0.05, 0); jumps divisible
// by both 3 and 4 push at the centre.
Vector3 JumpOffset(int jump) {
    return {0.1f * static_cast<float>(jump % 3), 0.05f * static_cast<float>(jump % 4), 0};
}

// The order is player, AI, balls. RawMatchScene fills its own list in the same order, so a given
// jump strikes the same body in both benchmarks; keep the two in step.
std::vector<Rigidbody*> SceneBodies(const TestMatchScene& scene) {
    std::vector<Rigidbody*> bodies = scene.player.bodies;
    bodies.insert(bodies.end(), scene.ai.bodies.begin(), scene.ai.bodies.end());
    bodies.insert(bodies.end(), scene.balls.begin(), scene.balls.end());
    return bodies;
}

// Each run builds the scene afresh and plays the same ten seconds, so both sides step through the same
// states however many runs the library asks for; the figure is the time of one step.
constexpr int STEPS_PER_RUN = 600;

// The library multiplies the value by the iterations, divides by the time and then inverts it,
// which leaves time per step. A run of 30 ms is reported as 50 microseconds.
benchmark::Counter PerStep() {
    return benchmark::Counter(STEPS_PER_RUN,
                              benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Every JUMP_EVERY steps the next body in turn takes a jump's impulse.
void JumpOnSchedule(const std::vector<Rigidbody*>& bodies, int step) {
    // Jumps fall on steps 0, 18, 36 and so on, which makes 34 of them in a run of 600 steps. The
    // remainder wraps the jump number round the list of bodies.
    if (step % JUMP_EVERY == 0) {
        int jump = step / JUMP_EVERY;
        Rigidbody* body = bodies[static_cast<std::size_t>(jump) % bodies.size()];
        body->AddForceAtPosition(JumpImpulse(jump), body->position() + JumpOffset(jump), ForceMode::Impulse);
    }
}

// Building and tearing down the scene happen with the clock stopped, so only the jumps and the
// steps are timed.
void BM_MatchScenePhysicsStep(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<TestWorld>(5);
        // The same gravity as RawMatchScene sets, without which the two figures could not be
        // compared.
        Physics::SetGravity({0, -9.8f, 0});
        TestMatchScene scene = BuildTestMatchScene();
        std::vector<Rigidbody*> bodies = SceneBodies(scene);
        PhysicsWorld& physics = world->physics();
        state.ResumeTiming();
        for (int step = 0; step < STEPS_PER_RUN; ++step) {
            JumpOnSchedule(bodies, step);
            physics.FixedStep(STEP);
        }
        state.PauseTiming();
        // Destroyed by hand while the clock is stopped; left to the end of the scope, it would be
        // timed.
        world.reset();
        state.ResumeTiming();
    }
    state.counters["step"] = PerStep();
}

// Heap allocations during the physics steps of a match-shaped scene, once ten seconds have sized the world's
// lists: the engine's layer reuses what earlier steps allocated and must allocate nothing. Bullet is counted
// apart: its broadphase tree allocates a node now and then as bodies move between its trees.
void BM_MatchScenePhysicsStepAllocations(benchmark::State& state) {
    // Installed before any world of this benchmark is built, so that the blocks Bullet takes here
    // are also given back through the matching free.
    btAlignedAllocSetCustom(CountedBulletAlloc, BulletFree);
    constexpr int WARM_UP_STEPS = 600;
    constexpr int COUNTED_STEPS = 1200;
    long engineCount = 0;
    long bulletCount = 0;
    long steps = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<TestWorld>(5);
        Physics::SetGravity({0, -9.8f, 0});
        TestMatchScene scene = BuildTestMatchScene();
        std::vector<Rigidbody*> bodies = SceneBodies(scene);
        PhysicsWorld& physics = world->physics();
        state.ResumeTiming();
        long engineBefore = 0;
        long bulletBefore = 0;
        for (int step = 0; step < WARM_UP_STEPS + COUNTED_STEPS; ++step) {
            // The counts are noted just before step 600, so building the scene and the warm-up
            // steps are left out and steps 600 to 1799 are counted.
            if (step == WARM_UP_STEPS) {
                engineBefore = allocations.load();
                bulletBefore = bulletAllocations.load();
            }
            JumpOnSchedule(bodies, step);
            physics.FixedStep(STEP);
        }
        // Read before the world is torn down, so the clean-up adds nothing to the counts.
        engineCount += allocations.load() - engineBefore;
        bulletCount += bulletAllocations.load() - bulletBefore;
        steps += COUNTED_STEPS;
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
    // Null puts Bullet's default functions back. Every world of this benchmark is gone by now, so
    // no block crosses from one pair to the other.
    btAlignedAllocSetCustom(nullptr, nullptr);
    // Guards the division when no iteration has run.
    double counted = static_cast<double>(std::max(steps, 1L));
    state.counters["engine_per_step"] = static_cast<double>(engineCount) / counted;
    state.counters["bullet_per_step"] = static_cast<double>(bulletCount) / counted;
    // A single engine allocation in the counted steps marks the run as failed; Bullet's count is
    // only reported.
    if (engineCount > 0) {
        state.SkipWithError("the engine's physics step allocated on the heap");
    }
}

btVector3 ToBt(const Vector3& v) {
    return {v.x, v.y, v.z};
}
btQuaternion ToBt(const Quaternion& q) {
    return {q.x, q.y, q.z, q.w};
}

// The same scene in a Bullet world of its own: the objects are read from the layer's scene, before its first
// step, and rebuilt with Bullet's types.
class RawMatchScene {
public:
    // Reads the engine's current world as well as the scene, so both must still be alive here. The
    // ragdolls' bodies must be added before their joints, which look them up by index.
    explicit RawMatchScene(const TestMatchScene& scene)
        : dispatcher(&configuration), world(&dispatcher, &broadphase, &solver, &configuration) {
        world.setGravity(btVector3(0, -9.8f, 0));
        world.getSolverInfo().m_numIterations = 20;
        world.getSolverInfo().m_splitImpulsePenetrationThreshold = 0.0f;
        // Bullet then refreshes the bounds of active objects only, and the many still ones cost
        // nothing each step.
        world.setForceUpdateAllAabbs(false);
        // The soft body reads its surroundings from this struct and not from the world, so gravity
        // and the collision parts have to be filled in here too.
        info.m_broadphase = &broadphase;
        info.m_dispatcher = &dispatcher;
        info.m_gravity = world.getGravity();
        info.air_density = 0;
        // The distance field's table must be set up before the net can collide through it.
        info.m_sparsesdf.Initialize();

        for (const auto& object : engine::World::Get().objects()) {
            if (!object->alive()) {
                continue;
            }
            for (Collider* collider : object->GetComponents<Collider>()) {
                // Colliders that belong to a rigidbody are skipped, because AddBody builds those;
                // adding them here would put a second, fixed copy in the scene.
                if (!collider->attachedRigidbody()) {
                    AddStatic(*collider);
                }
            }
        }
        for (const TestRagdoll* ragdoll : {&scene.player, &scene.ai}) {
            // Where this ragdoll's bodies begin in the shared list. If the player has n bodies,
            // the player starts at 0 and the AI at n.
            std::size_t first = bodies.size();
            for (Rigidbody* body : ragdoll->bodies) {
                AddBody(*body, RAGDOLL_GROUP);
            }
            for (CharacterJoint* joint : ragdoll->joints) {
                AddJoint(*joint, *ragdoll, first);
            }
        }
        for (Rigidbody* ball : scene.balls) {
            AddBody(*ball, btBroadphaseProxy::DefaultFilter);
        }
        AddNet(*scene.net);
    }

    // Everything is taken out of the world before the members are destroyed, since the world is
    // declared earlier and so outlives the objects it points to. Constraints go first because they
    // refer to the bodies.
    ~RawMatchScene() {
        for (auto& c : constraints) {
            world.removeConstraint(c.get());
        }
        for (auto& b : bodies) {
            world.removeRigidBody(b.get());
        }
        for (auto& o : statics) {
            world.removeCollisionObject(o.get());
        }
        world.removeSoftBody(net.get());
    }

    void Step(int step) {
        if (step % JUMP_EVERY == 0) {
            int jump = step / JUMP_EVERY;
            btRigidBody& body = *bodies[static_cast<std::size_t>(jump) % bodies.size()];
            // Bullet takes the offset from the body's centre, where the engine's call is given a
            // point in the world.
            body.applyImpulse(ToBt(JumpImpulse(jump)), ToBt(JumpOffset(jump)));
            // An impulse does not wake a sleeping body by itself, and without this the push would
            // have no effect in the step.
            body.activate(true);
        }
        // With a fixed step of half the frame, this runs exactly two steps of 1/120 s.
        world.stepSimulation(STEP, 2, STEP / 2);
        // What a game on Bullet alone would read back: the overlaps of its trigger boxes.
        int overlaps = 0;
        // A manifold can exist as soon as two bounding boxes overlap, so only those with contact
        // points count as real overlaps. Objects without contact response are the triggers.
        for (int m = 0; m < dispatcher.getNumManifolds(); ++m) {
            btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
            if (!manifold->getBody0()->hasContactResponse() || !manifold->getBody1()->hasContactResponse()) {
                overlaps += manifold->getNumContacts() > 0;
            }
        }
        benchmark::DoNotOptimize(overlaps);
    }

private:
    // Two bits above those of Bullet's built-in filters, so the groups do not clash with them.
    static constexpr int RAGDOLL_GROUP = 0x40;
    static constexpr int NET_GROUP = 0x80;

    static std::unique_ptr<btCollisionShape> Shape(const Collider& collider) {
        Vector3 s = collider.transform()->lossyScale();
        if (auto* box = dynamic_cast<const BoxCollider*>(&collider)) {
            // Bullet's box takes half sizes: a side of 2 at scale 1.5 becomes 1.5.
            return std::make_unique<btBoxShape>(ToBt(Vector3::Scale(box->size(), s) * 0.5f));
        }
        if (auto* sphere = dynamic_cast<const SphereCollider*>(&collider)) {
            return std::make_unique<btSphereShape>(sphere->radius());
        }
        // Whatever is neither box nor sphere is taken to be a capsule, so a new collider type in
        // the scene needs a case above.
        auto& capsule = static_cast<const CapsuleCollider&>(collider);
        // Bullet's capsule height leaves out the round ends. Height 2 with radius 0.5 gives 1, and
        // a capsule shorter than its own diameter gives 0, which is a sphere.
        float cylinder = std::max(capsule.height() - 2 * capsule.radius(), 0.0f);
        return std::make_unique<btCapsuleShape>(capsule.radius(), cylinder);
    }

    // Bullet centres its shapes on the object's origin, so the origin is put at the collider's
    // centre and not at the transform's position.
    static btTransform Pose(const Collider& collider) {
        const Transform& t = *collider.transform();
        return btTransform(ToBt(t.rotation()), ToBt(t.TransformPoint(collider.center())));
    }

    void AddStatic(const Collider& collider) {
        // Bullet keeps only a bare pointer to the shape, so the list owns it. The shape itself
        // stays put when the list grows.
        shapes.push_back(Shape(collider));
        auto object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(shapes.back().get());
        object->setWorldTransform(Pose(collider));
        if (collider.isTrigger()) {
            // A trigger reports overlaps but pushes nothing. It is kept from going to sleep so
            // that its pairs are still checked when the other body has come to rest.
            object->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE |
                                      btCollisionObject::CF_KINEMATIC_OBJECT);
            object->forceActivationState(DISABLE_DEACTIVATION);
            world.addCollisionObject(object.get(), btBroadphaseProxy::SensorTrigger,
                                     btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        } else {
            object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
            // Taking the static bit out of the mask spares Bullet from pairing fixed objects with
            // each other.
            world.addCollisionObject(object.get(), btBroadphaseProxy::StaticFilter,
                                     btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        }
        statics.push_back(std::move(object));
    }

    // The body's object must have a collider, which gives both its shape and its starting pose.
    void AddBody(const Rigidbody& body, int group) {
        const Collider& collider = *body.gameObject()->GetComponent<Collider>();
        shapes.push_back(Shape(collider));
        btVector3 inertia;
        // Inertia depends on the shape and the mass, and the constructor does not work it out by
        // itself.
        shapes.back()->calculateLocalInertia(body.mass(), inertia);
        btRigidBody::btRigidBodyConstructionInfo construction(body.mass(), nullptr, shapes.back().get(),
                                                              inertia);
        // With no motion state given, the body starts from this transform.
        construction.m_startWorldTransform = Pose(collider);
        auto rigid = std::make_unique<btRigidBody>(construction);
        rigid->setDamping(0.0f, 0.0488f);
        rigid->setSleepingThresholds(0.08f, 0.1f);
        // Ragdoll parts carry both their own bit and the default one, while for balls the two are
        // the same bit. That difference is what lets the net pick out the ragdolls.
        world.addRigidBody(rigid.get(), group | btBroadphaseProxy::DefaultFilter,
                           btBroadphaseProxy::AllFilter);
        bodies.push_back(std::move(rigid));
    }

    // Builds one frame in world space, with x along the twist axis and y and z along the swings,
    // and then expresses it in each body's space. The two frames coincide in the starting pose,
    // which is therefore the joint's zero angle.
    void AddJoint(const CharacterJoint& joint, const TestRagdoll& ragdoll, std::size_t first) {
        // Turns a body into its index in the shared list. Both bodies of the joint must belong to
        // this ragdoll, or the index would point past its bodies.
        auto index = [&](const Rigidbody* body) {
            return first +
                   static_cast<std::size_t>(std::find(ragdoll.bodies.begin(), ragdoll.bodies.end(), body) -
                                            ragdoll.bodies.begin());
        };
        std::size_t own = index(joint.GetComponent<Rigidbody>());
        std::size_t connected = index(joint.connectedBody.get());
        const Transform& t = *joint.transform();
        Vector3 x = (t.rotation() * joint.axis).normalized();
        Vector3 swing = t.rotation() * joint.swingAxis;
        // Removes the part of the swing axis that lies along x, so the two are at right angles.
        // With x = (1, 0, 0), a swing of (1, 1, 0) becomes (0, 1, 0). The swing axis must not be
        // parallel to x.
        Vector3 y = (swing - x * Vector3::Dot(swing, x)).normalized();
        Vector3 z = Vector3::Cross(x, y);
        // The matrix is given row by row, so each axis stands in a column.
        btTransform frame(btMatrix3x3(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z),
                          ToBt(t.TransformPoint(joint.anchor)));
        btRigidBody& a = *bodies[own];
        btRigidBody& b = *bodies[connected];
        // The middle axis of the rotation order can only cover 90 degrees either way, so the
        // smaller swing is put there: z when the first swing is larger, otherwise y.
        bool swing1Larger = joint.swing1Limit > joint.swing2Limit;
        auto constraint = std::make_unique<btGeneric6DofSpring2Constraint>(
            a, b, a.getWorldTransform().inverse() * frame, b.getWorldTransform().inverse() * frame,
            swing1Larger ? RO_XZY : RO_XYZ);
        const float deg = 3.14159265f / 180.0f;
        // Equal lower and upper limits of zero lock all movement, leaving the joint free to turn
        // only.
        constraint->setLinearLowerLimit(btVector3(0, 0, 0));
        constraint->setLinearUpperLimit(btVector3(0, 0, 0));
        // The twist has separate low and high limits, while each swing is the same both ways.
        // Bullet wants radians, so 30 degrees becomes about 0.524.
        constraint->setAngularLowerLimit(
            btVector3(joint.lowTwistLimit, -joint.swing1Limit, -joint.swing2Limit) * deg);
        constraint->setAngularUpperLimit(
            btVector3(joint.highTwistLimit, joint.swing1Limit, joint.swing2Limit) * deg);
        // Axes 0 to 2 are the linear ones and 3 to 5 the angular ones.
        for (int axis = 0; axis < 6; ++axis) {
            constraint->setParam(BT_CONSTRAINT_STOP_ERP, 0.9f, axis);
        }
        // The true turns off collisions between the two joined bodies, which would otherwise push
        // against the joint where they meet.
        world.addConstraint(constraint.get(), true);
        constraints.push_back(std::move(constraint));
    }

    void AddNet(const Cloth& cloth) {
        const ClothMesh& mesh = cloth.mesh();
        std::vector<btVector3> positions;
        for (const Vector3& v : mesh.vertices) {
            // The soft body has no transform applied afterwards, so its nodes are given in world
            // space.
            positions.push_back(ToBt(cloth.transform()->TransformPoint(v)));
        }
        // Equal masses of 1 are only a start; setTotalMass scales them to the cloth's mass below.
        std::vector<btScalar> masses(positions.size(), 1.0f);
        net = std::make_unique<btSoftBody>(&info, static_cast<int>(positions.size()), positions.data(),
                                           masses.data());
        // The threads are a flat list of index pairs: 0, 1, 1, 2 makes the links 0-1 and 1-2. An
        // odd index left at the end is ignored.
        for (std::size_t i = 0; i + 1 < mesh.threads.size(); i += 2) {
            net->appendLink(mesh.threads[i], mesh.threads[i + 1]);
        }
        // Links are solved one after another, and mixing their order keeps the result from leaning
        // to one side of the net.
        net->randomizeConstraints();
        // Links added without a material use the first one, so this sets the stiffness of the
        // whole net.
        net->m_materials[0]->m_kLST = cloth.stretchingStiffness;
        net->m_cfg.kDP = cloth.damping;
        net->m_cfg.piterations = 4;
        net->setTotalMass(cloth.mass, false);
        // Refreshes the values Bullet derives from the nodes and links, now that masses and
        // stiffness are set.
        net->updateConstants();
        for (int pin : mesh.pinnedVertices) {
            // Zero mass fixes a node in place. Pinning after the total is shared out keeps the
            // free nodes at their even share: 100 nodes of a net of mass 1 weigh 0.01 each,
            // whether or not some are pinned.
            net->setMass(pin, 0.0f);
        }
        // The net meets the ragdolls, as the layer's net meets their capsules, through Bullet's own test.
        net->m_cfg.collisions = btSoftBody::fCollision::SDF_RS;
        // Both objects must accept each other, and the net accepts only the ragdoll bit, so balls
        // and fixed objects pass through it.
        world.addSoftBody(net.get(), NET_GROUP, RAGDOLL_GROUP);
    }

    // The order of these members matters: the world is built from the four above it, and
    // destruction runs backwards, so the shapes outlive the objects that use them.
    btSoftBodyRigidBodyCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btSoftRigidDynamicsWorld world;
    btSoftBodyWorldInfo info;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> statics;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btTypedConstraint>> constraints;
    std::unique_ptr<btSoftBody> net;
};

// Follows the same seed, jump schedule and number of steps as BM_MatchScenePhysicsStep, again with
// only the steps timed.
void BM_RawBulletMatchScene(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<TestWorld>(5);
        TestMatchScene scene = BuildTestMatchScene();
        // The layer's own objects never step here; the raw world is all that runs.
        auto raw = std::make_unique<RawMatchScene>(scene);
        state.ResumeTiming();
        for (int step = 0; step < STEPS_PER_RUN; ++step) {
            raw->Step(step);
        }
        state.PauseTiming();
        raw.reset();
        world.reset();
        state.ResumeTiming();
    }
    state.counters["step"] = PerStep();
}

} // namespace

BENCHMARK(BM_MatchScenePhysicsStep)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawBulletMatchScene)->Unit(benchmark::kMillisecond);
// Two iterations give 2400 counted steps; the count is fixed because this benchmark checks
// allocations and not speed.
BENCHMARK(BM_MatchScenePhysicsStepAllocations)->Unit(benchmark::kMillisecond)->Iterations(2);

BENCHMARK_MAIN();
