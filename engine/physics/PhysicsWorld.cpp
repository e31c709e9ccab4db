/*
 * Runs the simulation on top of Bullet and is the one door through which components enter and
 * leave it. Components are handed to the part that keeps their kind, and a component's record
 * pointer tells whether it is already in a world. A fixed step brings the records up to date,
 * reads transforms in, steps Bullet, writes poses back, moves the cloths and then dispatches
 * contacts. The pair filter decides from layers, bodies and triggers which objects may meet at
 * all. Living worlds are listed in order of creation, and the newest is the active one.
 */
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Cloth.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/BodyBuilder.h"
#include "engine/physics/internal/CapsuleBoxCollision.h"
#include "engine/physics/internal/ClothSimulation.h"
#include "engine/physics/internal/ContactReader.h"
#include "engine/physics/internal/ContactTracker.h"
#include "engine/physics/internal/JointBuilder.h"
#include "engine/physics/internal/SolverRows.h"
#include "engine/physics/internal/SweepCulling.h"

#include "engine/core/App.h"
#include "engine/core/Assert.h"
#include "engine/core/DebugDraw.h"
#include "engine/core/Log.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <string>

namespace engine {

using namespace physics_detail;

namespace {

// A local static is built on first use, so the list exists even if a world is created during
// static initialisation.
std::vector<PhysicsWorld*>& Worlds() {
    static std::vector<PhysicsWorld*> worlds;
    return worlds;
}

// What the pair filter needs to know of one side.
struct Side {
    int layer = 0;
    bool trigger = false;
    // Null for a static collider.
    BodyRecord* body = nullptr;
    // Has a body, and that body is not kinematic.
    bool dynamic = false;
};

// Returns false for an object that may pair with nothing: one of unknown kind, or a body without
// solids.
bool Describe(const btCollisionObject* object, Side& side) {
    if (object->getUserIndex() == OBJECT_BODY) {
        auto* body = static_cast<BodyRecord*>(object->getUserPointer());
        if (body->solids.empty()) {
            return false;
        }
        // A body's own object is never a trigger, because its triggers have objects of their own.
        side = {body->layer, false, body, !body->kinematic};
        return true;
    }
    if (object->getUserIndex() == OBJECT_COLLIDER) {
        auto* collider = static_cast<ColliderRecord*>(object->getUserPointer());
        side = {collider->layer, collider->trigger, collider->body,
                collider->body && !collider->body->kinematic};
        return true;
    }
    return false;
}

// Bullet keeps the contacts it predicts for fast bodies (continuous collision) in manifolds of its own until
// the next substep; taking an object out of the world leaves them behind, pointing at it. They go with it,
// so that nothing reads them once the object is freed.
//
// Its continuous collision tells the broadphase when the ray tests it asks for are sweeps, so that what they
// cannot touch is left out of them.
class DynamicsWorld : public btDiscreteDynamicsWorld {
public:
    DynamicsWorld(btDispatcher* dispatcher, SweepCullingBroadphase* broadphase, btConstraintSolver* solver,
                  btCollisionConfiguration* configuration)
        : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration), sweeps(broadphase) {}

    void integrateTransforms(btScalar timeStep) override {
        // The flag is up only while Bullet's own pass runs, so that ray tests made at other times
        // are not treated as sweeps.
        sweeps->SetSweeping(true);
        btDiscreteDynamicsWorld::integrateTransforms(timeStep);
        sweeps->SetSweeping(false);
    }
    void createPredictiveContacts(btScalar timeStep) override {
        sweeps->SetSweeping(true);
        btDiscreteDynamicsWorld::createPredictiveContacts(timeStep);
        sweeps->SetSweeping(false);
    }

    void removeRigidBody(btRigidBody* body) override {
        // Must come first, while the object is still in the world.
        ForgetPredictedContactsOf(body);
        btDiscreteDynamicsWorld::removeRigidBody(body);
    }
    void removeCollisionObject(btCollisionObject* object) override {
        // Rigid bodies take the other path so that they also leave Bullet's list of non-static
        // bodies.
        if (btRigidBody::upcast(object)) {
            removeRigidBody(btRigidBody::upcast(object));
            return;
        }
        ForgetPredictedContactsOf(object);
        btDiscreteDynamicsWorld::removeCollisionObject(object);
    }

private:
    SweepCullingBroadphase* sweeps;

    // Compacts the array in place: kept is the next free slot and never passes i. With manifolds
    // A, B, C and B touching the object, B is released, C moves from slot 2 to slot 1 and the
    // array shrinks to 2.
    void ForgetPredictedContactsOf(const btCollisionObject* object) {
        int kept = 0;
        for (int i = 0; i < m_predictiveManifolds.size(); ++i) {
            btPersistentManifold* manifold = m_predictiveManifolds[i];
            if (manifold->getBody0() == object || manifold->getBody1() == object) {
                m_dispatcher1->releaseManifold(manifold);
            } else {
                m_predictiveManifolds[kept++] = manifold;
            }
        }
        m_predictiveManifolds.resize(kept);
    }
};

// Hands Bullet's debug lines to the engine's DebugDraw and its warnings to the log; contact points
// and text are left out.
class DebugLines : public btIDebugDraw {
public:
    void drawLine(const btVector3& from, const btVector3& to, const btVector3& color) override {
        DebugDraw::AddLine(FromBullet(from), FromBullet(to), Color(color.x(), color.y(), color.z()));
    }
    void drawContactPoint(const btVector3&, const btVector3&, btScalar, int, const btVector3&) override {}
    void reportErrorWarning(const char* warning) override {
        Log::Warning(std::string("physics: ") + warning);
    }
    void draw3dText(const btVector3&, const char*) override {}
    void setDebugMode(int mode) override { debugMode = mode; }
    int getDebugMode() const override { return debugMode; }

private:
    int debugMode = DBG_DrawWireframe;
};

} // namespace

// The world holds one part per responsibility: the bodies and colliders, the joints, the cloths and the
// contacts. It keeps the pair filter and the order of a step.
struct PhysicsWorld::Impl {
    struct Filter : btOverlapFilterCallback {
        Impl* impl = nullptr;
        // Both client objects are read as collision objects, so everything put in this broadphase
        // has to be one.
        bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override {
            return impl->ShouldPair(static_cast<const btCollisionObject*>(proxy0->m_clientObject),
                                    static_cast<const btCollisionObject*>(proxy1->m_clientObject));
        }
    };

    // Inside the initialiser list, this->settings means the member copy; plain settings would name
    // the caller's object, which may be gone once the constructor returns.
    explicit Impl(PhysicsWorld* owner, const PhysicsSettings& settings)
        : settings(settings), dispatcher(&configuration),
          world(&dispatcher, &broadphase, &solver, &configuration), joints(owner, world),
          bodies(owner, this->settings, world, joints), cloths(owner, world) {
        filter.impl = this;
        // Bullet looks an algorithm up by the ordered pair of shape types, so capsule against box
        // and box against capsule each need an entry.
        dispatcher.registerCollisionCreateFunc(CAPSULE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &capsuleBox);
        dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE, &boxCapsule);
        // Rounds the requested count up to a power of two, from 1 to 16: 3 becomes 4, 0 becomes 1
        // and 20 becomes 16. A step of 0.02 with 3 requested runs as 4 substeps of 0.005.
        substeps = 1;
        while (substeps < settings.substeps && substeps < 16) {
            substeps *= 2;
        }
        world.getPairCache()->setOverlapFilterCallback(&filter);
        // Bullet then refreshes the bounding boxes of active objects only; if a sleeping one is
        // moved by hand, its box has to be updated separately.
        world.setForceUpdateAllAabbs(false);
        world.getSolverInfo().m_numIterations = std::max(1, settings.solverIterations);
        // Penetration is always pushed out apart from the velocities, so resting bodies do not hop.
        world.getSolverInfo().m_splitImpulsePenetrationThreshold = 0.0f;
        solver.UseOwnRows(world.getSolverInfo().m_solverMode);
        world.setGravity(ToBullet(settings.gravity));
        world.setDebugDrawer(&lines);
        // The array has no initial values of its own; all bits set lets every layer meet every
        // other.
        for (std::uint32_t& mask : layerMask) {
            mask = 0xFFFFFFFFu;
        }
        ContactReader::CombineMaterialsOnContact();
    }

    ~Impl() {
        // Bullet constraints refer to the rigid bodies they join, so the joints have to go before
        // the bodies.
        joints.Clear();
        cloths.Clear();
        bodies.Clear();
    }

    // Decides whether two objects may become a broadphase pair. The exclusions come first (layers,
    // same body, jointed bodies); what is left depends on whether a trigger is involved.
    bool ShouldPair(const btCollisionObject* object0, const btCollisionObject* object1) const {
        Side a;
        Side b;
        if (!Describe(object0, a) || !Describe(object1, b)) {
            return false;
        }
        // Testing one side is enough because the matrix is kept symmetric. The & 31 keeps the
        // index and the shift in range for any layer value.
        if (!(layerMask[a.layer & 31] & (1u << (b.layer & 31)))) {
            return false;
        }
        // Keeps a trigger from reporting the body it rides on. Two static colliders both have a
        // null body and must not count as the same one, hence the first test.
        if (a.body && a.body == b.body) {
            return false;
        }
        // Only the first side's list is searched, and either body may come first, so each of the
        // two has to list the other.
        if (a.body && b.body &&
            std::find(a.body->noCollide.begin(), a.body->noCollide.end(), b.body) !=
                a.body->noCollide.end()) {
            return false;
        }
        // For a trigger any body will do, even a kinematic one; two static colliders never pair.
        if (a.trigger || b.trigger) {
            return a.body || b.body;
        }
        // Solids need a dynamic side: kinematic against static or kinematic has nothing that could
        // be pushed.
        return a.dynamic || b.dynamic;
    }

    // The order matters. Bodies are rebuilt before the joints that connect them, transforms are
    // read before Bullet steps and written back after it, and contacts are gathered last, once
    // bodies and cloths have their new poses.
    void Step(float dt) {
        bodies.RebuildChanged();
        joints.RefreshDirty();
        cloths.BuildDirty();
        bodies.UpdateWriteOrder();
        bodies.SyncFromTransforms(dt);
        bodies.ApplyPending();
        ContactReader::ForgetTriggerPoints(dispatcher);
        if (settings.moveCloths) {
            cloths.PrepareCloths(dt);
        }
        // Halving a step is exact in binary, so Bullet runs exactly `substeps` substeps and keeps no
        // remainder.
        world.stepSimulation(dt, substeps, dt / static_cast<float>(substeps));
        bodies.WriteBack();
        // The cloths move on their own; only their capsules' poses, written back just now, reach them.
        if (settings.moveCloths) {
            cloths.StepCloths(dt, substeps);
            cloths.FinishCloths();
        }
        reader.Gather(dispatcher, contacts);
        contacts.Dispatch();
    }

    // Room for a match's contact pairs many times over, and no more: Bullet's own pools of 4096 take
    // megabytes to lay out at every start. Past them Bullet takes memory from the heap, with the same
    // results.
    static btDefaultCollisionConstructionInfo Pools() {
        btDefaultCollisionConstructionInfo pools;
        pools.m_defaultMaxPersistentManifoldPoolSize = 1024;
        pools.m_defaultMaxCollisionAlgorithmPoolSize = 1024;
        return pools;
    }

    PhysicsSettings settings;
    // A limb against the floor or a wall, worked out exactly; made before the dispatcher that uses them.
    CapsuleBoxCreateFunc capsuleBox{false};
    CapsuleBoxCreateFunc boxCapsule{true};
    // From here to the world the order of declaration matters: each part is built from those above
    // it, and destruction runs in reverse, so the Bullet world goes before the dispatcher,
    // broadphase and solver it points to.
    btDefaultCollisionConfiguration configuration{Pools()};
    btCollisionDispatcher dispatcher;
    SweepCullingBroadphase broadphase;
    RowSolver solver;
    DynamicsWorld world;
    Filter filter;
    DebugLines lines;
    // Bit b of entry a is set when layers a and b may meet; the same fact is held again as bit a
    // of entry b.
    std::uint32_t layerMask[LAYER_COUNT];
    int substeps = 1;

    // Declared before the bodies, which receive it in the initialiser list.
    JointBuilder joints;
    BodyBuilder bodies;
    ClothSimulation cloths;
    ContactReader reader;
    ContactTracker contacts;
};

PhysicsWorld::PhysicsWorld(const PhysicsSettings& settings) : impl(std::make_unique<Impl>(this, settings)) {
    Worlds().push_back(this);
}

PhysicsWorld::~PhysicsWorld() {
    App::RemoveSubsystem(this);
    // The impl is destroyed after this body has run, so while the parts are being cleared active()
    // no longer returns this world.
    std::erase(Worlds(), this);
}

PhysicsWorld* PhysicsWorld::active() {
    // When the newest world goes, the one created before it becomes active again.
    return Worlds().empty() ? nullptr : Worlds().back();
}

Vector3 PhysicsWorld::gravity() const {
    return FromBullet(impl->world.getGravity());
}

void PhysicsWorld::SetGravity(const Vector3& gravity) {
    impl->world.setGravity(ToBullet(gravity));
    // Bullet hands the new gravity only to bodies that are awake, so each body gets its own here: a body
    // asleep on the floor must fall upwards too when gravity reverses.
    for (const auto& body : impl->bodies.all()) {
        if (body->inWorld && !body->kinematic) {
            body->body->activate(true);
            // A body that opted out gets zero written explicitly, or it could keep the value the
            // world-wide call has just given it.
            body->body->setGravity(body->component->useGravity() ? ToBullet(gravity) : btVector3(0, 0, 0));
        }
    }
}

void PhysicsWorld::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    bool valid = layerA >= 0 && layerA < LAYER_COUNT && layerB >= 0 && layerB < LAYER_COUNT;
    ENGINE_ASSERT(valid, "physics layers run from 0 to 31");
    // Tested again after the assert, so that layerMask is never indexed out of range even where
    // asserts do nothing.
    if (!valid) {
        Log::Error("physics: layers run from 0 to 31, not " + std::to_string(layerA) + " and " +
                   std::to_string(layerB));
        return;
    }
    bool wasIgnored = GetIgnoreLayerCollision(layerA, layerB);
    // Setting what is already set skips the refiltering below.
    if (wasIgnored == ignore) {
        return;
    }
    if (ignore) {
        // Both halves are changed to keep the matrix symmetric: for layers 3 and 5, bit 5 of entry
        // 3 and bit 3 of entry 5. For a layer with itself both lines touch the same bit.
        impl->layerMask[layerA] &= ~(1u << layerB);
        impl->layerMask[layerB] &= ~(1u << layerA);
    } else {
        impl->layerMask[layerA] |= 1u << layerB;
        impl->layerMask[layerB] |= 1u << layerA;
    }
    // Bullet asks the filter only when a pair is about to be added, so pairs let in under the old
    // mask have to be looked at again.
    impl->bodies.RefilterEverything();
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layerA, int layerB) const {
    bool valid = layerA >= 0 && layerA < LAYER_COUNT && layerB >= 0 && layerB < LAYER_COUNT;
    ENGINE_ASSERT(valid, "physics layers run from 0 to 31");
    if (!valid) {
        return false;
    }
    return !(impl->layerMask[layerA] & (1u << layerB));
}

void PhysicsWorld::FixedStep(float dt) {
    ENGINE_ASSERT(dt > 0.0f, "a physics step needs a positive length");
    if (dt <= 0.0f) {
        return;
    }
    impl->Step(dt);
}

void PhysicsWorld::AfterLateUpdate() {
    // Delivers the exits still waiting since the last dispatch, whether or not debug drawing is
    // on.
    impl->contacts.FlushExits();
    if (DebugDraw::enabled()) {
        DrawDebugLines();
    }
}

void PhysicsWorld::DrawDebugLines() {
    impl->world.debugDrawWorld();
    // The cloths are drawn separately because their soft bodies are never part of the Bullet
    // world.
    impl->cloths.DrawDebugLines(impl->lines);
}

void PhysicsWorld::Add(Rigidbody* body) {
    ENGINE_ASSERT(body, "adding no body to the physics world");
    // A component that has a record, in this world or another, is left where it is; to move it,
    // remove it from its old world first.
    if (!body || body->record) {
        return;
    }
    impl->bodies.Add(body);
}

void PhysicsWorld::Remove(Rigidbody* body) {
    ENGINE_ASSERT(body, "removing no body from the physics world");
    BodyRecord* record = body ? body->record : nullptr;
    ENGINE_ASSERT(!record || record->world == this, "removing a body from a world it is not in");
    if (!record || record->world != this) {
        return;
    }
    // Joints let go of the body while its record is still whole.
    impl->joints.DetachBody(record);
    impl->bodies.Remove(*record);
}

void PhysicsWorld::Add(Collider* collider) {
    ENGINE_ASSERT(collider, "adding no collider to the physics world");
    if (!collider || collider->record) {
        return;
    }
    impl->bodies.Add(collider);
}

void PhysicsWorld::Remove(Collider* collider) {
    ENGINE_ASSERT(collider, "removing no collider from the physics world");
    ColliderRecord* record = collider ? collider->record : nullptr;
    ENGINE_ASSERT(!record || record->world == this, "removing a collider from a world it is not in");
    if (!record || record->world != this) {
        return;
    }
    // The tracked pairs go before the record does, so that none is left naming a collider that has
    // gone.
    impl->contacts.DropPairs(collider);
    impl->bodies.Remove(*record);
}

// Asks every world, because a collider being destroyed may already have lost the record that named
// its own. Where an exit waits for it, all waiting exits of that world are delivered now, while
// the collider still exists.
void PhysicsWorld::Forget(Collider* collider) {
    for (PhysicsWorld* world : Worlds()) {
        if (world->impl->contacts.ExitWaits(collider)) {
            world->impl->contacts.FlushExits();
        }
    }
}

void PhysicsWorld::Add(Joint* joint) {
    ENGINE_ASSERT(joint, "adding no joint to the physics world");
    if (!joint || joint->joint) {
        return;
    }
    impl->joints.Add(joint);
}

void PhysicsWorld::Remove(Joint* joint) {
    ENGINE_ASSERT(joint, "removing no joint from the physics world");
    JointRecord* record = joint ? joint->joint : nullptr;
    ENGINE_ASSERT(!record || record->world == this, "removing a joint from a world it is not in");
    // A joint without a record, or one held by another world, is left alone.
    if (!record || record->world != this) {
        return;
    }
    impl->joints.Remove(*record);
}

void PhysicsWorld::Add(Cloth* cloth) {
    ENGINE_ASSERT(cloth, "adding no cloth to the physics world");
    if (!cloth || cloth->record) {
        return;
    }
    impl->cloths.Add(cloth);
}

void PhysicsWorld::Remove(Cloth* cloth) {
    ENGINE_ASSERT(cloth, "removing no cloth from the physics world");
    ClothRecord* record = cloth ? cloth->record : nullptr;
    ENGINE_ASSERT(!record || record->world == this, "removing a cloth from a world it is not in");
    // The same guard as for the other kinds: only a cloth held by this world goes any further.
    if (!record || record->world != this) {
        return;
    }
    impl->cloths.Remove(*record);
}

} // namespace engine
