#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Cloth.h"
#include "engine/physics/Collision.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include "engine/core/App.h"
#include "engine/core/DebugDraw.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <BulletDynamics/ConstraintSolver/btFixedConstraint.h>
#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>
#include <BulletSoftBody/btSoftBodyHelpers.h>
#include <BulletSoftBody/btSoftBodyRigidBodyCollisionConfiguration.h>
#include <BulletSoftBody/btSoftRigidDynamicsWorld.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace engine {

using namespace physics_detail;

namespace {

std::vector<PhysicsWorld*>& Worlds() {
    static std::vector<PhysicsWorld*> worlds;
    return worlds;
}

constexpr float DEG = 3.14159265358979f / 180.0f;
// Surfaces sliding slower than this where they meet take the static friction.
constexpr float STATIC_FRICTION_SPEED = 0.05f;

Vector3 Abs(const Vector3& v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

// The collider's shape at this world scale, with its volume for the centre of mass.
std::unique_ptr<btCollisionShape> MakeShape(const Collider& collider, const Vector3& worldScale,
                                            float& volume) {
    Vector3 s = Abs(worldScale);
    switch (collider.shape()) {
    case ColliderShape::Box: {
        Vector3 half = Vector3::Scale(static_cast<const BoxCollider&>(collider).size(), s) * 0.5f;
        half = {std::max(half.x, 1e-3f), std::max(half.y, 1e-3f), std::max(half.z, 1e-3f)};
        auto box = std::make_unique<btBoxShape>(ToBullet(half));
        box->setMargin(std::min(0.04f, 0.2f * std::min({half.x, half.y, half.z})));
        volume = 8.0f * half.x * half.y * half.z;
        return box;
    }
    case ColliderShape::Sphere: {
        float r = std::max(static_cast<const SphereCollider&>(collider).radius() * std::max({s.x, s.y, s.z}),
                           1e-3f);
        volume = 4.18879f * r * r * r;
        return std::make_unique<btSphereShape>(r);
    }
    case ColliderShape::Capsule: {
        const auto& capsule = static_cast<const CapsuleCollider&>(collider);
        int axis = static_cast<int>(capsule.direction());
        float along = s[axis];
        float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
        float r = std::max(capsule.radius() * across, 1e-3f);
        float cylinder = std::max(capsule.height() * along - 2.0f * r, 0.0f);
        volume = 3.14159265f * r * r * cylinder + 4.18879f * r * r * r;
        if (axis == 0) {
            return std::make_unique<btCapsuleShapeX>(r, cylinder);
        }
        if (axis == 2) {
            return std::make_unique<btCapsuleShapeZ>(r, cylinder);
        }
        return std::make_unique<btCapsuleShape>(r, cylinder);
    }
    }
    return nullptr;
}

btTransform PoseOf(const Transform& t) {
    return btTransform(ToBullet(t.rotation()), ToBullet(t.position()));
}

// Unity-style drag per second as Bullet's damping factor for a step of dt.
float Damping(float drag, float dt) {
    float perStep = std::max(0.0f, 1.0f - drag * dt);
    return std::clamp(1.0f - std::pow(perStep, 1.0f / dt), 0.0f, 1.0f);
}

int Depth(const Transform* t) {
    int depth = 0;
    for (const Transform* p = t->parent(); p; p = p->parent()) {
        ++depth;
    }
    return depth;
}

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
    Collider* a = ColliderOf(object0, index0 >= 0 ? index0 : wrap0->m_index);
    Collider* b = ColliderOf(object1, index1 >= 0 ? index1 : wrap1->m_index);
    if (!a || !b) {
        return false;
    }
    const PhysicMaterial& ma = a->material();
    const PhysicMaterial& mb = b->material();
    btVector3 va(0, 0, 0);
    btVector3 vb(0, 0, 0);
    if (const btRigidBody* body = btRigidBody::upcast(object0)) {
        va = body->getVelocityInLocalPoint(point.getPositionWorldOnA() - body->getCenterOfMassPosition());
    }
    if (const btRigidBody* body = btRigidBody::upcast(object1)) {
        vb = body->getVelocityInLocalPoint(point.getPositionWorldOnB() - body->getCenterOfMassPosition());
    }
    btVector3 relative = va - vb;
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

// What the pair filter needs to know of one side.
struct Side {
    int layer = 0;
    bool trigger = false;
    BodyRecord* body = nullptr;
    bool dynamic = false;
};

bool Describe(const btCollisionObject* object, Side& side) {
    if (object->getUserIndex() == OBJECT_BODY) {
        auto* body = static_cast<BodyRecord*>(object->getUserPointer());
        if (body->solids.empty()) {
            return false;
        }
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

enum class EventKind { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter, CollisionStay, CollisionExit };

} // namespace

struct PhysicsWorld::Impl {
    struct Filter : btOverlapFilterCallback {
        Impl* impl = nullptr;
        bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override {
            return impl->ShouldPair(static_cast<const btCollisionObject*>(proxy0->m_clientObject),
                                    static_cast<const btCollisionObject*>(proxy1->m_clientObject));
        }
    };

    // A pair of colliders touching (solid) or overlapping (a trigger), lower creation index first.
    struct Pair {
        std::uint64_t idA = 0;
        std::uint64_t idB = 0;
        Collider* a = nullptr;
        Collider* b = nullptr;
        bool trigger = false;
        // Contact points of a solid pair in `points`, and what the callbacks report.
        std::size_t firstPoint = 0;
        std::size_t pointCount = 0;
        Vector3 velocityA;
        Vector3 velocityB;
        Vector3 impulseOnA;
        bool dropped = false;
        bool operator<(const Pair& o) const { return idA != o.idA ? idA < o.idA : idB < o.idB; }
        bool SameAs(const Pair& o) const { return idA == o.idA && idB == o.idB; }
    };

    struct Point {
        Vector3 position;
        Vector3 normalOnA;
        float separation = 0.0f;
    };

    struct Exit {
        Collider* a = nullptr;
        Collider* b = nullptr;
        bool trigger = false;
    };

    struct Event {
        EventKind kind;
        std::size_t pair;
    };

    explicit Impl(PhysicsWorld* owner, const PhysicsSettings& settings)
        : owner(owner), settings(settings), dispatcher(&configuration),
          world(&dispatcher, &broadphase, &solver, &configuration) {
        filter.impl = this;
        substeps = 1;
        while (substeps < settings.substeps && substeps < 16) {
            substeps *= 2;
        }
        world.getPairCache()->setOverlapFilterCallback(&filter);
        world.setForceUpdateAllAabbs(false);
        world.getSolverInfo().m_numIterations = std::max(1, settings.solverIterations);
        // Penetration is always pushed out apart from the velocities, so resting bodies do not hop.
        world.getSolverInfo().m_splitImpulsePenetrationThreshold = 0.0f;
        world.setGravity(ToBullet(settings.gravity));
        world.setDebugDrawer(&lines);
        world.setDrawFlags(fDrawFlags::Links);
        for (std::uint32_t& mask : layerMask) {
            mask = 0xFFFFFFFFu;
        }
        gContactAddedCallback = CombineMaterials;
    }

    ~Impl() {
        for (auto& joint : joints) {
            RemoveConstraint(*joint);
            joint->component->joint = nullptr;
        }
        for (auto& cloth : cloths) {
            if (cloth->body) {
                world.removeSoftBody(cloth->body.get());
            }
            cloth->component->record = nullptr;
        }
        for (auto& collider : colliders) {
            if (collider->objectInWorld) {
                world.removeCollisionObject(collider->object.get());
            }
            collider->component->record = nullptr;
        }
        for (auto& body : bodies) {
            if (body->inWorld) {
                world.removeRigidBody(body->body.get());
            }
            body->component->record = nullptr;
        }
    }

    // ---- pair filter ----

    bool ShouldPair(const btCollisionObject* object0, const btCollisionObject* object1) const {
        Side a;
        Side b;
        if (!Describe(object0, a) || !Describe(object1, b)) {
            return false;
        }
        if (!(layerMask[a.layer & 31] & (1u << (b.layer & 31)))) {
            return false;
        }
        if (a.body && a.body == b.body) {
            return false;
        }
        if (a.body && b.body &&
            std::find(a.body->noCollide.begin(), a.body->noCollide.end(), b.body) !=
                a.body->noCollide.end()) {
            return false;
        }
        if (a.trigger || b.trigger) {
            return a.body || b.body;
        }
        return a.dynamic || b.dynamic;
    }

    void RefilterEverything() {
        for (auto& body : bodies) {
            body->dirty = true;
        }
        for (auto& collider : colliders) {
            collider->dirty = true;
        }
    }

    // ---- building ----

    static Rigidbody* FindBody(const Collider* collider) {
        for (GameObject* o = collider->gameObject(); o; o = o->ParentObject()) {
            for (const auto& c : o->components()) {
                auto* body = dynamic_cast<Rigidbody*>(c.get());
                if (body && body->alive() && body->record) {
                    return body;
                }
            }
        }
        return nullptr;
    }

    void ResolveAttachments() {
        attachmentsDirty = false;
        for (auto& collider : colliders) {
            Rigidbody* found = FindBody(collider->component);
            BodyRecord* body = found ? found->record : nullptr;
            if (body != collider->body) {
                if (collider->body) {
                    collider->body->dirty = true;
                }
                if (body) {
                    body->dirty = true;
                }
                collider->body = body;
                collider->dirty = true;
            }
        }
        for (auto& body : bodies) {
            body->solids.clear();
            body->triggers.clear();
        }
        for (auto& collider : colliders) {
            collider->trigger = collider->component->isTrigger();
            if (collider->body) {
                (collider->trigger ? collider->body->triggers : collider->body->solids)
                    .push_back(collider.get());
            }
        }
    }

    void RemoveConstraint(JointRecord& joint) {
        if (joint.inWorld) {
            world.removeConstraint(joint.constraint.get());
            joint.inWorld = false;
        }
    }

    void RemoveConstraintsOf(BodyRecord* body) {
        for (auto& joint : joints) {
            if (joint->a == body || joint->b == body) {
                RemoveConstraint(*joint);
                joint->dirty = true;
            }
        }
    }

    void RebuildBody(BodyRecord& record) {
        Rigidbody& component = *record.component;
        RemoveConstraintsOf(&record);
        if (record.inWorld) {
            if (!record.kinematic) {
                component.linear = FromBullet(record.body->getLinearVelocity());
                component.angular = FromBullet(record.body->getAngularVelocity());
            }
            world.removeRigidBody(record.body.get());
            record.inWorld = false;
        }
        record.dirty = false;
        record.kinematic = component.isKinematic();
        record.layer = component.gameObject()->layer();
        Transform& transform = *component.transform();
        transform.localToWorldMatrix();
        Vector3 position = transform.position();
        Quaternion rotation = transform.rotation();
        Quaternion inverse = rotation.Inverse();
        record.seenScale = transform.lossyScale();

        // Each collider's pose in the body's frame, and the volume-weighted centre of the solids.
        struct Placed {
            ColliderRecord* collider;
            Vector3 position;
            Quaternion rotation;
        };
        std::vector<Placed> placed;
        Vector3 weighted;
        float totalVolume = 0.0f;
        auto place = [&](ColliderRecord* collider) {
            Transform& t = *collider->component->transform();
            Vector3 centre = t.TransformPoint(collider->component->center());
            Placed p{collider, inverse * (centre - position), inverse * t.rotation()};
            placed.push_back(p);
            return p;
        };
        for (ColliderRecord* solid : record.solids) {
            Placed p = place(solid);
            float volume = 0.0f;
            solid->shape = MakeShape(*solid->component, solid->component->transform()->lossyScale(), volume);
            solid->layer = solid->component->gameObject()->layer();
            solid->dirty = true; // drops an object it may have had as a static collider or a trigger
            weighted += p.position * volume;
            totalVolume += volume;
        }
        record.comOffset = totalVolume > 0.0f ? weighted / totalVolume : Vector3::zero();
        for (ColliderRecord* trigger : record.triggers) {
            place(trigger);
        }
        for (const Placed& p : placed) {
            p.collider->local = btTransform(ToBullet(p.rotation), ToBullet(p.position - record.comOffset));
        }

        btCollisionShape* shape = nullptr;
        record.compound.reset();
        if (record.solids.size() == 1 &&
            Quaternion::Angle(placed.front().rotation, Quaternion::identity()) < 1e-3f) {
            shape = record.solids.front()->shape.get();
        } else if (!record.solids.empty()) {
            record.compound =
                std::make_unique<btCompoundShape>(false, static_cast<int>(record.solids.size()));
            for (ColliderRecord* solid : record.solids) {
                record.compound->addChildShape(solid->local, solid->shape.get());
            }
            shape = record.compound.get();
        } else {
            if (!record.placeholder) {
                record.placeholder = std::make_unique<btEmptyShape>();
            }
            shape = record.placeholder.get();
        }

        float mass = std::max(component.mass(), 1e-4f);
        btVector3 inertia(0, 0, 0);
        if (!record.solids.empty()) {
            shape->calculateLocalInertia(mass, inertia);
        } else {
            inertia = btVector3(1, 1, 1) * (0.004f * mass);
        }
        btTransform pose(ToBullet(rotation), ToBullet(position + rotation * record.comOffset));
        if (!record.body) {
            btRigidBody::btRigidBodyConstructionInfo info(record.kinematic ? 0.0f : mass, nullptr, shape,
                                                          record.kinematic ? btVector3(0, 0, 0) : inertia);
            info.m_startWorldTransform = pose;
            record.body = std::make_unique<btRigidBody>(info);
            record.body->setUserIndex(OBJECT_BODY);
            record.body->setUserPointer(&record);
        } else {
            record.body->setCollisionShape(shape);
        }
        btRigidBody& body = *record.body;
        body.setWorldTransform(pose);
        body.setInterpolationWorldTransform(pose);
        int flags = body.getCollisionFlags() &
                    ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
        flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
        if (record.kinematic) {
            body.setMassProps(0.0f, btVector3(0, 0, 0));
            body.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
            body.forceActivationState(DISABLE_DEACTIVATION);
            body.setLinearVelocity(btVector3(0, 0, 0));
            body.setAngularVelocity(btVector3(0, 0, 0));
        } else {
            body.setCollisionFlags(flags);
            body.setMassProps(mass, inertia);
            body.forceActivationState(component.sleepRequested ? ISLAND_SLEEPING : ACTIVE_TAG);
            body.setDeactivationTime(0.0f);
        }
        body.updateInertiaTensor();
        body.setFriction(
            record.solids.empty() ? 0.6f : record.solids.front()->component->material().dynamicFriction);
        body.setDamping(Damping(component.drag(), Time::FIXED_DELTA_TIME),
                        Damping(component.angularDrag(), Time::FIXED_DELTA_TIME));
        body.setSleepingThresholds(settings.sleepLinearSpeed, settings.sleepAngularSpeed);
        RigidbodyConstraints frozen = component.constraints();
        body.setLinearFactor(btVector3(HasConstraint(frozen, RigidbodyConstraints::FreezePositionX) ? 0 : 1,
                                       HasConstraint(frozen, RigidbodyConstraints::FreezePositionY) ? 0 : 1,
                                       HasConstraint(frozen, RigidbodyConstraints::FreezePositionZ) ? 0 : 1));
        body.setAngularFactor(
            btVector3(HasConstraint(frozen, RigidbodyConstraints::FreezeRotationX) ? 0 : 1,
                      HasConstraint(frozen, RigidbodyConstraints::FreezeRotationY) ? 0 : 1,
                      HasConstraint(frozen, RigidbodyConstraints::FreezeRotationZ) ? 0 : 1));
        if (component.continuousCollision() && !record.solids.empty()) {
            btVector3 min;
            btVector3 max;
            shape->getAabb(btTransform::getIdentity(), min, max);
            btVector3 extent = (max - min) * 0.5f;
            float smallest = std::min({extent.x(), extent.y(), extent.z()});
            body.setCcdMotionThreshold(smallest * 0.5f);
            body.setCcdSweptSphereRadius(smallest * 0.8f);
        } else {
            body.setCcdMotionThreshold(0.0f);
        }
        if (component.useGravity()) {
            body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        } else {
            body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        }
        world.addRigidBody(&body);
        if (!component.useGravity()) {
            body.setGravity(btVector3(0, 0, 0));
        }
        if (!record.kinematic) {
            body.setLinearVelocity(ToBullet(component.linear));
            body.setAngularVelocity(ToBullet(component.angular));
        }
        record.inWorld = true;
        record.seenVersion = transform.worldVersion();
        record.stepVelocity = Vector3::zero();
        orderDirty = true;
    }

    void RebuildCollider(ColliderRecord& record) {
        record.dirty = false;
        Collider& component = *record.component;
        record.trigger = component.isTrigger();
        record.layer = component.gameObject()->layer();
        bool ownObject = record.trigger || !record.body;
        if (record.objectInWorld) {
            world.removeCollisionObject(record.object.get());
            record.objectInWorld = false;
        }
        if (!ownObject) {
            record.object.reset();
            return;
        }
        Transform& t = *component.transform();
        t.localToWorldMatrix();
        record.seenScale = t.lossyScale();
        float volume = 0.0f;
        record.shape = MakeShape(component, record.seenScale, volume);
        if (!record.object) {
            record.object = std::make_unique<btCollisionObject>();
            record.object->setUserIndex(OBJECT_COLLIDER);
            record.object->setUserPointer(&record);
        }
        btCollisionObject& object = *record.object;
        object.setCollisionShape(record.shape.get());
        object.setFriction(component.material().dynamicFriction);
        object.setRestitution(component.material().bounciness);
        if (record.trigger) {
            object.setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE |
                                     btCollisionObject::CF_KINEMATIC_OBJECT);
            object.forceActivationState(DISABLE_DEACTIVATION);
        } else {
            object.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                     btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
            object.forceActivationState(ISLAND_SLEEPING);
        }
        object.setWorldTransform(ColliderPose(record));
        world.addCollisionObject(&object, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
        record.objectInWorld = true;
        record.seenVersion = t.worldVersion();
    }

    btTransform ColliderPose(const ColliderRecord& record) const {
        if (record.body && record.body->inWorld) {
            return record.body->body->getWorldTransform() * record.local;
        }
        const Transform& t = *record.component->transform();
        return btTransform(ToBullet(t.rotation()), ToBullet(t.TransformPoint(record.component->center())));
    }

    static void Orthonormal(const Vector3& primary, const Vector3& secondary, Vector3& x, Vector3& y,
                            Vector3& z) {
        x = primary.normalized();
        if (x.sqrMagnitude() < 0.5f) {
            x = Vector3::right();
        }
        y = secondary - x * Vector3::Dot(secondary, x);
        if (y.sqrMagnitude() < 1e-6f) {
            Vector3 other = std::fabs(x.y) < 0.9f ? Vector3::up() : Vector3::right();
            y = other - x * Vector3::Dot(other, x);
        }
        y = y.normalized();
        z = Vector3::Cross(x, y);
    }

    static btMatrix3x3 Basis(const Vector3& x, const Vector3& y, const Vector3& z) {
        return btMatrix3x3(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
    }

    // Makes the constraint from the rest pose, the first time both bodies are in the world.
    bool MakeConstraint(JointRecord& record) {
        Joint& joint = *record.component;
        Rigidbody* own = joint.GetComponent<Rigidbody>();
        Rigidbody* connected = joint.connectedBody.get();
        record.a = own ? own->record : nullptr;
        record.b = connected ? connected->record : nullptr;
        if (!record.a || !record.a->inWorld || (connected && (!record.b || !record.b->inWorld))) {
            if (!record.warned && !own) {
                Log::Warning("joint on " + joint.name() + " has no Rigidbody on its object and does nothing");
                record.warned = true;
            }
            return false;
        }
        Transform& ta = *joint.transform();
        Vector3 anchorWorld = ta.TransformPoint(joint.anchor);
        Vector3 x;
        Vector3 y;
        Vector3 z;
        Vector3 secondary = Vector3::up();
        if (joint.kind() == JointKind::Character) {
            secondary = static_cast<CharacterJoint&>(joint).swingAxis;
        }
        Orthonormal(ta.rotation() * joint.axis, ta.rotation() * secondary, x, y, z);
        if (joint.kind() == JointKind::Hinge) {
            // A Bullet hinge turns about the frame's z axis.
            Vector3 hingeAxis = x;
            Orthonormal(y, z, x, y, z);
            z = hingeAxis;
            x = Vector3::Cross(y, z);
        }
        btTransform worldFrame(Basis(x, y, z), ToBullet(anchorWorld));
        btTransform poseA = PoseOf(ta);
        record.frameA = poseA.inverse() * worldFrame;
        if (connected) {
            Transform& tb = *connected->transform();
            btTransform poseB = PoseOf(tb);
            record.frameB = poseB.inverse() * worldFrame;
            if (!joint.autoConfigureConnectedAnchor) {
                Vector3 local = Vector3::Scale(joint.connectedAnchor, tb.lossyScale());
                record.frameB.setOrigin(ToBullet(local));
            }
        } else {
            record.frameB = worldFrame;
            if (!joint.autoConfigureConnectedAnchor) {
                record.frameB.setOrigin(ToBullet(joint.connectedAnchor));
            }
        }

        // Bullet reads its angle limits from the second body's frame seen from the first one, transposed:
        // with this body first they are this body's turn relative to the connected one.
        btTransform frameOwn = record.frameA;
        frameOwn.setOrigin(frameOwn.getOrigin() - ToBullet(record.a->comOffset));
        btTransform frameConnected = record.frameB;
        btRigidBody& ownBody = *record.a->body;
        btRigidBody& other = record.b ? *record.b->body : btTypedConstraint::getFixedBody();
        if (record.b) {
            frameConnected.setOrigin(frameConnected.getOrigin() - ToBullet(record.b->comOffset));
        }
        switch (joint.kind()) {
        case JointKind::Character: {
            auto& character = static_cast<CharacterJoint&>(joint);
            // Euler limits hold well on the first and last axes; the middle one must stay under 90 degrees,
            // so the smaller swing goes in the middle.
            bool swing1Larger = std::fabs(character.swing1Limit) > std::fabs(character.swing2Limit);
            auto constraint = std::make_unique<btGeneric6DofSpring2Constraint>(
                ownBody, other, frameOwn, frameConnected, swing1Larger ? RO_XZY : RO_XYZ);
            float low = std::min(character.lowTwistLimit, character.highTwistLimit) * DEG;
            float high = std::max(character.lowTwistLimit, character.highTwistLimit) * DEG;
            float swing1 =
                std::clamp(std::fabs(character.swing1Limit), 0.0f, swing1Larger ? 175.0f : 85.0f) * DEG;
            float swing2 =
                std::clamp(std::fabs(character.swing2Limit), 0.0f, swing1Larger ? 85.0f : 175.0f) * DEG;
            constraint->setLinearLowerLimit(btVector3(0, 0, 0));
            constraint->setLinearUpperLimit(btVector3(0, 0, 0));
            constraint->setAngularLowerLimit(btVector3(low, -swing1, -swing2));
            constraint->setAngularUpperLimit(btVector3(high, swing1, swing2));
            for (int axis = 0; axis < 6; ++axis) {
                constraint->setParam(BT_CONSTRAINT_STOP_ERP, 0.9f, axis);
            }
            record.constraint = std::move(constraint);
            break;
        }
        case JointKind::Hinge: {
            auto& hinge = static_cast<HingeJoint&>(joint);
            auto constraint =
                std::make_unique<btHingeConstraint>(other, ownBody, frameConnected, frameOwn, false);
            if (hinge.useLimits) {
                constraint->setLimit(hinge.limits.min * DEG, hinge.limits.max * DEG, 0.9f, 0.3f, 1.0f);
            }
            record.constraint = std::move(constraint);
            break;
        }
        case JointKind::Fixed:
            record.constraint = std::make_unique<btFixedConstraint>(other, ownBody, frameConnected, frameOwn);
            break;
        }
        record.constraint->setUserConstraintPtr(&record);
        if (!joint.enableCollision && record.b) {
            record.a->noCollide.push_back(record.b);
            record.b->noCollide.push_back(record.a);
        }
        return true;
    }

    void RefreshJoint(JointRecord& record) {
        if (!record.constraint) {
            if (!MakeConstraint(record)) {
                return;
            }
        } else {
            if (!record.a->inWorld || (record.b && !record.b->inWorld)) {
                return;
            }
            // The centres of mass may have moved with a rebuild; the frames stay on the transforms.
            btTransform frameOwn = record.frameA;
            frameOwn.setOrigin(frameOwn.getOrigin() - ToBullet(record.a->comOffset));
            btTransform frameConnected = record.frameB;
            if (record.b) {
                frameConnected.setOrigin(frameConnected.getOrigin() - ToBullet(record.b->comOffset));
            }
            if (record.component->kind() == JointKind::Character) {
                SetFrames(record, frameOwn, frameConnected);
            } else {
                SetFrames(record, frameConnected, frameOwn);
            }
        }
        record.dirty = false;
        bool anyDynamic = !record.a->kinematic || (record.b && !record.b->kinematic);
        if (anyDynamic && !record.inWorld) {
            world.addConstraint(record.constraint.get(), !record.component->enableCollision);
            record.inWorld = true;
        }
    }

    static void SetFrames(JointRecord& record, const btTransform& a, const btTransform& b) {
        switch (record.component->kind()) {
        case JointKind::Character:
            static_cast<btGeneric6DofSpring2Constraint*>(record.constraint.get())->setFrames(a, b);
            break;
        case JointKind::Hinge:
            static_cast<btHingeConstraint*>(record.constraint.get())->setFrames(a, b);
            break;
        case JointKind::Fixed:
            static_cast<btGeneric6DofSpring2Constraint*>(record.constraint.get())->setFrames(a, b);
            break;
        }
    }

    void ForgetJointLinks(JointRecord& record) {
        if (record.a && record.b && !record.component->enableCollision) {
            auto drop = [](std::vector<BodyRecord*>& list, BodyRecord* other) {
                auto it = std::find(list.begin(), list.end(), other);
                if (it != list.end()) {
                    list.erase(it);
                }
            };
            drop(record.a->noCollide, record.b);
            drop(record.b->noCollide, record.a);
        }
    }

    void BuildCloth(ClothRecord& record) {
        record.dirty = false;
        Cloth& cloth = *record.component;
        if (record.body) {
            world.removeSoftBody(record.body.get());
            record.body.reset();
        }
        const ClothMesh& mesh = cloth.restMesh;
        std::size_t count = mesh.vertices.size();
        if (count == 0) {
            return;
        }
        for (std::uint32_t index : mesh.triangles) {
            if (index >= count) {
                Log::Error("cloth on " + cloth.name() +
                           " has a triangle index out of range; it is not simulated");
                return;
            }
        }
        for (int index : mesh.threads) {
            if (index < 0 || static_cast<std::size_t>(index) >= count) {
                Log::Error("cloth on " + cloth.name() +
                           " has a thread index out of range; it is not simulated");
                return;
            }
        }
        Transform& t = *cloth.transform();
        const Matrix4x4& toWorld = t.localToWorldMatrix();
        std::vector<btVector3> positions;
        positions.reserve(count);
        for (const Vector3& v : mesh.vertices) {
            positions.push_back(ToBullet(toWorld.MultiplyPoint(v)));
        }
        std::vector<btScalar> masses(count, 1.0f);
        record.info.m_broadphase = &broadphase;
        record.info.m_dispatcher = &dispatcher;
        record.info.m_gravity = world.getGravity();
        record.info.air_density = 0;
        record.info.m_sparsesdf.Initialize();
        record.body = std::make_unique<btSoftBody>(&record.info, static_cast<int>(count), positions.data(),
                                                   masses.data());
        btSoftBody& body = *record.body;
        auto link = [&body](int a, int b) {
            if (a != b && !body.checkLink(a, b)) {
                body.appendLink(a, b);
            }
        };
        if (!mesh.threads.empty()) {
            for (std::size_t i = 0; i + 1 < mesh.threads.size(); i += 2) {
                link(mesh.threads[i], mesh.threads[i + 1]);
            }
        } else {
            for (std::size_t i = 0; i + 2 < mesh.triangles.size(); i += 3) {
                link(mesh.triangles[i], mesh.triangles[i + 1]);
                link(mesh.triangles[i + 1], mesh.triangles[i + 2]);
                link(mesh.triangles[i + 2], mesh.triangles[i]);
            }
        }
        body.randomizeConstraints();
        body.m_materials[0]->m_kLST = std::clamp(cloth.stretchingStiffness, 0.01f, 1.0f);
        btSoftBody::Material* bending = body.appendMaterial();
        bending->m_kLST = std::clamp(cloth.bendingStiffness, 0.0f, 1.0f);
        if (bending->m_kLST > 0.0f) {
            body.generateBendingConstraints(2, bending);
        }
        body.m_cfg.kDP = std::clamp(cloth.damping, 0.0f, 1.0f);
        body.m_cfg.piterations = 4;
        body.m_cfg.collisions = 0;
        body.setTotalMass(std::max(cloth.mass, 1e-3f), false);
        body.updateConstants();
        record.pins.clear();
        for (int pin : mesh.pinnedVertices) {
            if (pin >= 0 && static_cast<std::size_t>(pin) < count) {
                body.setMass(pin, 0.0f);
                record.pins.push_back(pin);
            }
        }
        // Each free vertex is tethered to its nearest pin at its rest distance.
        record.tetherPin.assign(count, -1);
        record.tetherLength.assign(count, 0.0f);
        for (std::size_t i = 0; i < count; ++i) {
            if (body.m_nodes[static_cast<int>(i)].m_im == 0.0f) {
                continue;
            }
            float best = SIMD_INFINITY;
            for (std::size_t p = 0; p < record.pins.size(); ++p) {
                float d = body.m_nodes[static_cast<int>(i)].m_x.distance(body.m_nodes[record.pins[p]].m_x);
                if (d < best) {
                    best = d;
                    record.tetherPin[i] = static_cast<int>(p);
                }
            }
            record.tetherLength[i] = best;
        }
        body.setUserIndex(OBJECT_NONE);
        body.setUserPointer(nullptr);
        world.addSoftBody(&body, 0, 0);
        cloth.current = mesh.vertices;
        cloth.currentWorld.clear();
        for (const btVector3& p : positions) {
            cloth.currentWorld.push_back(FromBullet(p));
        }
        cloth.current.resize(count);
    }

    // ---- one step ----

    void Prepare() {
        for (auto& body : bodies) {
            if (!body->dirty && body->component->gameObject()->layer() != body->layer) {
                body->dirty = true;
            }
        }
        for (auto& collider : colliders) {
            if (!collider->dirty && collider->component->gameObject()->layer() != collider->layer) {
                collider->dirty = true;
            }
            if (collider->dirty) {
                // A trigger switched to solid (or back) moves between its body's lists.
                attachmentsDirty = true;
                if (collider->body) {
                    collider->body->dirty = true;
                }
            }
        }
        if (attachmentsDirty) {
            ResolveAttachments();
        }
        for (auto& body : bodies) {
            if (body->dirty) {
                RebuildBody(*body);
            }
        }
        for (auto& collider : colliders) {
            if (collider->dirty) {
                RebuildCollider(*collider);
            }
        }
        for (auto& joint : joints) {
            if (joint->dirty) {
                RefreshJoint(*joint);
            }
        }
        for (auto& cloth : cloths) {
            if (cloth->dirty) {
                BuildCloth(*cloth);
            }
        }
        if (orderDirty) {
            orderDirty = false;
            writeOrder.clear();
            for (auto& body : bodies) {
                body->depth = Depth(body->component->transform());
                writeOrder.push_back(body.get());
            }
            std::stable_sort(writeOrder.begin(), writeOrder.end(),
                             [](const BodyRecord* a, const BodyRecord* b) { return a->depth < b->depth; });
        }
    }

    void SyncFromTransforms(float dt) {
        for (auto& record : bodies) {
            if (!record->inWorld) {
                continue;
            }
            Transform& t = *record->component->transform();
            btRigidBody& body = *record->body;
            if (t.worldVersion() == record->seenVersion) {
                if (record->kinematic) {
                    record->stepVelocity = Vector3::zero();
                }
                continue;
            }
            t.localToWorldMatrix();
            record->seenVersion = t.worldVersion();
            Vector3 position = t.position();
            Quaternion rotation = t.rotation();
            btTransform pose(ToBullet(rotation), ToBullet(position + rotation * record->comOffset));
            if (record->kinematic) {
                record->stepVelocity =
                    FromBullet(pose.getOrigin() - body.getWorldTransform().getOrigin()) / dt;
                // Bullet works out the kinematic body's velocity from the move.
                body.setWorldTransform(pose);
            } else {
                body.setWorldTransform(pose);
                body.setInterpolationWorldTransform(pose);
                body.activate(true);
            }
        }
        for (auto& record : colliders) {
            if (!record->objectInWorld) {
                continue;
            }
            if (record->body) {
                record->object->setWorldTransform(record->body->body->getWorldTransform() * record->local);
                continue;
            }
            Transform& t = *record->component->transform();
            if (t.worldVersion() == record->seenVersion) {
                continue;
            }
            t.localToWorldMatrix();
            record->seenVersion = t.worldVersion();
            Vector3 scale = t.lossyScale();
            if ((scale - record->seenScale).sqrMagnitude() > 1e-10f) {
                RebuildCollider(*record);
                continue;
            }
            record->object->setWorldTransform(ColliderPose(*record));
            world.updateSingleAabb(record->object.get());
        }
    }

    void ApplyPending() {
        for (auto& record : bodies) {
            Rigidbody& c = *record->component;
            if (!record->inWorld || record->kinematic) {
                c.hasPending = false;
                c.pendingForce = c.pendingTorque = c.pendingImpulse = c.pendingAngularImpulse =
                    Vector3::zero();
                continue;
            }
            btRigidBody& body = *record->body;
            if (c.hasPending) {
                body.applyCentralForce(ToBullet(c.pendingForce));
                body.applyTorque(ToBullet(c.pendingTorque));
                body.applyCentralImpulse(ToBullet(c.pendingImpulse));
                body.applyTorqueImpulse(ToBullet(c.pendingAngularImpulse));
                body.activate(true);
                c.hasPending = false;
                c.pendingForce = c.pendingTorque = c.pendingImpulse = c.pendingAngularImpulse =
                    Vector3::zero();
            }
            if (c.sleepRequested) {
                c.sleepRequested = false;
                body.setActivationState(ISLAND_SLEEPING);
                body.setLinearVelocity(btVector3(0, 0, 0));
                body.setAngularVelocity(btVector3(0, 0, 0));
            }
            // Spin is held before the step, so that an impulse far off a small body's centre cannot whirl it
            // through its joints within one step.
            float maxSpin = c.maxAngularVelocity();
            btVector3 spin = body.getAngularVelocity();
            if (maxSpin > 0.0f && spin.length2() > maxSpin * maxSpin) {
                body.setAngularVelocity(spin * (maxSpin / spin.length()));
            }
            record->stepVelocity = FromBullet(body.getLinearVelocity());
        }
    }

    void PrepareCloths(float dt) {
        btVector3 gravity = world.getGravity();
        for (auto& record : cloths) {
            if (!record->body) {
                continue;
            }
            Cloth& cloth = *record->component;
            btSoftBody& body = *record->body;
            record->info.m_gravity =
                (cloth.useGravity() ? gravity : btVector3(0, 0, 0)) + ToBullet(cloth.externalAcceleration());
            // Pins ride on the transform: they are moved by their velocity over the step.
            const Matrix4x4& toWorld = cloth.transform()->localToWorldMatrix();
            for (int pin : record->pins) {
                btSoftBody::Node& node = body.m_nodes[pin];
                btVector3 target =
                    ToBullet(toWorld.MultiplyPoint(cloth.restMesh.vertices[static_cast<std::size_t>(pin)]));
                node.m_v = (target - node.m_x) / dt;
            }
        }
    }

    void WriteBack() {
        for (BodyRecord* record : writeOrder) {
            if (!record->inWorld || record->kinematic) {
                continue;
            }
            btRigidBody& body = *record->body;
            Transform& t = *record->component->transform();
            // A sleeping body is written again only when a body above it moved it.
            if (!body.isActive() && t.worldVersion() == record->seenVersion) {
                continue;
            }
            const btTransform& pose = body.getWorldTransform();
            Quaternion rotation = FromBullet(pose.getRotation());
            Vector3 position = FromBullet(pose.getOrigin()) - rotation * record->comOffset;
            t.SetPositionAndRotation(position, rotation);
            t.localToWorldMatrix();
            record->seenVersion = t.worldVersion();
        }
    }

    void FinishCloths() {
        for (auto& record : cloths) {
            if (!record->body) {
                continue;
            }
            Cloth& cloth = *record->component;
            btSoftBody& body = *record->body;
            int count = static_cast<int>(cloth.current.size());
            if (cloth.useTethers()) {
                for (int i = 0; i < count; ++i) {
                    int pin = record->tetherPin[static_cast<std::size_t>(i)];
                    if (pin < 0) {
                        continue;
                    }
                    btSoftBody::Node& node = body.m_nodes[i];
                    btVector3 anchor = body.m_nodes[record->pins[static_cast<std::size_t>(pin)]].m_x;
                    btVector3 d = node.m_x - anchor;
                    float length = d.length();
                    float limit = record->tetherLength[static_cast<std::size_t>(i)];
                    if (length > limit && length > 1e-6f) {
                        btVector3 direction = d / length;
                        node.m_x = anchor + direction * limit;
                        float outward = node.m_v.dot(direction);
                        if (outward > 0) {
                            node.m_v -= direction * outward;
                        }
                    }
                }
            }
            CollideWithCapsules(cloth, body, count);
            Matrix4x4 toLocal = cloth.transform()->worldToLocalMatrix();
            cloth.currentWorld.resize(static_cast<std::size_t>(count));
            for (int i = 0; i < count; ++i) {
                Vector3 world = FromBullet(body.m_nodes[i].m_x);
                cloth.currentWorld[static_cast<std::size_t>(i)] = world;
                cloth.current[static_cast<std::size_t>(i)] = toLocal.MultiplyPoint(world);
            }
        }
    }

    void CollideWithCapsules(Cloth& cloth, btSoftBody& body, int count) {
        if (cloth.capsules.empty() || count == 0) {
            return;
        }
        btVector3 low = body.m_nodes[0].m_x;
        btVector3 high = low;
        for (int i = 1; i < count; ++i) {
            low.setMin(body.m_nodes[i].m_x);
            high.setMax(body.m_nodes[i].m_x);
        }
        float keep = 1.0f - std::clamp(cloth.friction, 0.0f, 1.0f);
        for (const Ref<CapsuleCollider>& ref : cloth.capsules) {
            CapsuleCollider* capsule = ref.get();
            if (!capsule || !capsule->isActiveAndEnabled()) {
                continue;
            }
            Vector3 from;
            Vector3 to;
            float radius = 0.0f;
            capsule->WorldSegment(from, to, radius);
            btVector3 a = ToBullet(from);
            btVector3 b = ToBullet(to);
            btVector3 capsuleLow = a;
            btVector3 capsuleHigh = a;
            capsuleLow.setMin(b);
            capsuleHigh.setMax(b);
            btVector3 pad(radius, radius, radius);
            capsuleLow -= pad;
            capsuleHigh += pad;
            if (capsuleLow.x() > high.x() || capsuleLow.y() > high.y() || capsuleLow.z() > high.z() ||
                capsuleHigh.x() < low.x() || capsuleHigh.y() < low.y() || capsuleHigh.z() < low.z()) {
                continue;
            }
            btVector3 surfaceVelocity(0, 0, 0);
            if (Rigidbody* owner = capsule->attachedRigidbody();
                owner && owner->record && owner->record->inWorld) {
                surfaceVelocity = owner->record->body->getLinearVelocity();
            }
            btVector3 segment = b - a;
            float segmentLength2 = segment.length2();
            for (int i = 0; i < count; ++i) {
                btSoftBody::Node& node = body.m_nodes[i];
                if (node.m_im == 0.0f) {
                    continue;
                }
                float t = segmentLength2 > 1e-12f
                              ? std::clamp((node.m_x - a).dot(segment) / segmentLength2, 0.0f, 1.0f)
                              : 0.0f;
                btVector3 closest = a + segment * t;
                btVector3 d = node.m_x - closest;
                float distance2 = d.length2();
                if (distance2 >= radius * radius) {
                    continue;
                }
                float distance = std::sqrt(distance2);
                btVector3 normal = distance > 1e-6f ? d / distance : btVector3(0, 1, 0);
                node.m_x = closest + normal * radius;
                btVector3 relative = node.m_v - surfaceVelocity;
                float into = relative.dot(normal);
                btVector3 tangential = relative - normal * into;
                node.m_v = surfaceVelocity + tangential * keep + normal * std::max(into, 0.0f);
            }
        }
    }

    void Gather() {
        raw.clear();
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
                if (trigger && point.getDistance() > 0.0f) {
                    continue;
                }
                RawContact contact;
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
                raw.push_back(contact);
            }
        }
        std::stable_sort(raw.begin(), raw.end(), [](const RawContact& x, const RawContact& y) {
            return x.a->id != y.a->id ? x.a->id < y.a->id : x.b->id < y.b->id;
        });
        next.clear();
        for (const RawContact& contact : raw) {
            if (next.empty() || next.back().idA != contact.a->id || next.back().idB != contact.b->id) {
                Pair pair;
                pair.idA = contact.a->id;
                pair.idB = contact.b->id;
                pair.a = contact.a->component;
                pair.b = contact.b->component;
                pair.trigger = contact.trigger;
                pair.firstPoint = points.size();
                pair.velocityA = contact.a->body ? contact.a->body->stepVelocity : Vector3::zero();
                pair.velocityB = contact.b->body ? contact.b->body->stepVelocity : Vector3::zero();
                next.push_back(pair);
            }
            if (!contact.trigger) {
                Pair& pair = next.back();
                points.push_back(contact.point);
                ++pair.pointCount;
                pair.impulseOnA += contact.point.normalOnA * contact.impulse;
            }
        }
    }

    // Runs the callbacks of this step: the pairs that began, lasted and ended, then exits of colliders that
    // left the world meanwhile.
    void Dispatch() {
        FlushExits();
        events.clear();
        std::size_t i = 0;
        std::size_t j = 0;
        ended.clear();
        while (i < current.size() || j < next.size()) {
            if (j == next.size() || (i < current.size() && current[i] < next[j])) {
                ended.push_back(current[i]);
                events.push_back({current[i].trigger ? EventKind::TriggerExit : EventKind::CollisionExit,
                                  ended.size() - 1});
                ++i;
            } else if (i == current.size() || next[j] < current[i]) {
                events.push_back({next[j].trigger ? EventKind::TriggerEnter : EventKind::CollisionEnter, j});
                ++j;
            } else {
                EventKind kind = next[j].trigger ? EventKind::TriggerStay : EventKind::CollisionStay;
                if (next[j].trigger != current[i].trigger) {
                    // A collider became a trigger (or the reverse) while touching: the old kind ends.
                    ended.push_back(current[i]);
                    events.push_back({current[i].trigger ? EventKind::TriggerExit : EventKind::CollisionExit,
                                      ended.size() - 1});
                    kind = next[j].trigger ? EventKind::TriggerEnter : EventKind::CollisionEnter;
                }
                events.push_back({kind, j});
                ++i;
                ++j;
            }
        }
        current.swap(next);
        dispatching = true;
        for (const Event& event : events) {
            bool exit = event.kind == EventKind::TriggerExit || event.kind == EventKind::CollisionExit;
            const Pair& pair = exit ? ended[event.pair] : current[event.pair];
            if (!exit && (pair.dropped || !pair.a->record || !pair.b->record)) {
                continue; // left the world during an earlier callback; its exits follow
            }
            Deliver(event.kind, pair);
        }
        dispatching = false;
        std::erase_if(current, [](const Pair& pair) { return pair.dropped; });
        FlushExits();
    }

    void FlushExits() {
        if (dispatching) {
            return;
        }
        while (!exits.empty()) {
            std::vector<Exit> batch;
            batch.swap(exits);
            dispatching = true;
            for (const Exit& exit : batch) {
                Pair pair;
                pair.a = exit.a;
                pair.b = exit.b;
                pair.trigger = exit.trigger;
                Deliver(exit.trigger ? EventKind::TriggerExit : EventKind::CollisionExit, pair);
            }
            dispatching = false;
        }
    }

    static void Call(Component* c, EventKind kind, Collider& other, const Collision& collision) {
        switch (kind) {
        case EventKind::TriggerEnter:
            c->OnTriggerEnter(other);
            break;
        case EventKind::TriggerStay:
            c->OnTriggerStay(other);
            break;
        case EventKind::TriggerExit:
            c->OnTriggerExit(other);
            break;
        case EventKind::CollisionEnter:
            c->OnCollisionEnter(collision);
            break;
        case EventKind::CollisionStay:
            c->OnCollisionStay(collision);
            break;
        case EventKind::CollisionExit:
            c->OnCollisionExit(collision);
            break;
        }
    }

    static void CallObject(GameObject* object, EventKind kind, Collider& other, const Collision& collision) {
        if (!object || !object->alive() || !object->activeInHierarchy()) {
            return;
        }
        // Components added by a callback wait for the next event.
        std::size_t count = object->components().size();
        for (std::size_t k = 0; k < count && k < object->components().size(); ++k) {
            Component* c = object->components()[k].get();
            if (c->alive() && c->isActiveAndEnabled()) {
                Call(c, kind, other, collision);
            }
        }
    }

    static Rigidbody* BodyOf(Collider* collider) {
        if (collider->record && collider->record->body) {
            return collider->record->body->component;
        }
        return nullptr;
    }

    void FillCollision(Collision& collision, const Pair& pair, bool forA, EventKind kind) {
        Collider* other = forA ? pair.b : pair.a;
        Collider* self = forA ? pair.a : pair.b;
        collision.collider = other;
        collision.gameObject = other->gameObject();
        collision.transform = other->transform();
        collision.rigidbody = BodyOf(other);
        collision.relativeVelocity = forA ? pair.velocityB - pair.velocityA : pair.velocityA - pair.velocityB;
        collision.impulse = forA ? pair.impulseOnA : -pair.impulseOnA;
        collision.contacts.clear();
        if (kind == EventKind::CollisionExit) {
            return;
        }
        for (std::size_t p = 0; p < pair.pointCount; ++p) {
            const Point& point = points[pair.firstPoint + p];
            collision.contacts.push_back(
                {point.position, forA ? point.normalOnA : -point.normalOnA, point.separation, self, other});
        }
    }

    void Deliver(EventKind kind, const Pair& pair) {
        bool collisionEvent = kind == EventKind::CollisionEnter || kind == EventKind::CollisionStay ||
                              kind == EventKind::CollisionExit;
        for (int side = 0; side < 2; ++side) {
            Collider* self = side == 0 ? pair.a : pair.b;
            Collider* other = side == 0 ? pair.b : pair.a;
            if (collisionEvent) {
                FillCollision(scratch, pair, side == 0, kind);
            }
            GameObject* object = self->gameObject();
            Rigidbody* body = BodyOf(self);
            CallObject(object, kind, *other, scratch);
            if (body && body->gameObject() != object) {
                CallObject(body->gameObject(), kind, *other, scratch);
            }
        }
    }

    // Every pair the collider was part of ends.
    void DropPairs(ColliderRecord* record) {
        for (Pair& pair : current) {
            if (!pair.dropped && (pair.a == record->component || pair.b == record->component)) {
                exits.push_back({pair.a, pair.b, pair.trigger});
                pair.dropped = true;
            }
        }
        // While callbacks run, events still point into the list by index; the dropped pairs go after them.
        if (!dispatching) {
            std::erase_if(current, [](const Pair& pair) { return pair.dropped; });
        }
    }

    // A manifold keeps old points while the shapes slide through each other, which is right for contacts
    // but would hold a trigger's overlap after the shapes have parted: triggers see only this step's points.
    void ForgetTriggerPoints() {
        int manifolds = dispatcher.getNumManifolds();
        for (int m = 0; m < manifolds; ++m) {
            btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
            if (manifold->getNumContacts() > 0 && (!manifold->getBody0()->hasContactResponse() ||
                                                   !manifold->getBody1()->hasContactResponse())) {
                manifold->clearManifold();
            }
        }
    }

    void Step(float dt) {
        Prepare();
        SyncFromTransforms(dt);
        ApplyPending();
        ForgetTriggerPoints();
        PrepareCloths(dt);
        // Halving a step is exact in binary, so Bullet runs exactly `substeps` substeps and keeps no
        // remainder.
        world.stepSimulation(dt, substeps, dt / static_cast<float>(substeps));
        WriteBack();
        FinishCloths();
        Gather();
        Dispatch();
    }

    struct RawContact {
        ColliderRecord* a = nullptr;
        ColliderRecord* b = nullptr;
        bool trigger = false;
        Point point;
        float impulse = 0.0f;
    };

    PhysicsWorld* owner;
    PhysicsSettings settings;
    btSoftBodyRigidBodyCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btSoftRigidDynamicsWorld world;
    Filter filter;
    DebugLines lines;
    std::uint32_t layerMask[LAYER_COUNT];
    int substeps = 1;

    std::vector<std::unique_ptr<BodyRecord>> bodies;
    std::vector<std::unique_ptr<ColliderRecord>> colliders;
    std::vector<std::unique_ptr<JointRecord>> joints;
    std::vector<std::unique_ptr<ClothRecord>> cloths;
    std::vector<BodyRecord*> writeOrder;
    bool orderDirty = true;
    bool attachmentsDirty = true;

    std::vector<RawContact> raw;
    std::vector<Point> points;
    std::vector<Pair> current;
    std::vector<Pair> next;
    std::vector<Pair> ended;
    std::vector<Event> events;
    std::vector<Exit> exits;
    Collision scratch;
    bool dispatching = false;
};

PhysicsWorld::PhysicsWorld(const PhysicsSettings& settings) : impl(std::make_unique<Impl>(this, settings)) {
    Worlds().push_back(this);
}

PhysicsWorld::~PhysicsWorld() {
    App::RemoveSubsystem(this);
    std::erase(Worlds(), this);
}

PhysicsWorld* PhysicsWorld::active() {
    return Worlds().empty() ? nullptr : Worlds().back();
}

Vector3 PhysicsWorld::gravity() const {
    return FromBullet(impl->world.getGravity());
}

void PhysicsWorld::SetGravity(const Vector3& gravity) {
    impl->world.setGravity(ToBullet(gravity));
    for (auto& body : impl->bodies) {
        if (body->inWorld && !body->kinematic) {
            body->body->activate(true);
            if (!body->component->useGravity()) {
                body->body->setGravity(btVector3(0, 0, 0));
            }
        }
    }
}

void PhysicsWorld::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (layerA < 0 || layerA >= LAYER_COUNT || layerB < 0 || layerB >= LAYER_COUNT) {
        Log::Error("physics: layers run from 0 to 31, not " + std::to_string(layerA) + " and " +
                   std::to_string(layerB));
        return;
    }
    bool wasIgnored = GetIgnoreLayerCollision(layerA, layerB);
    if (wasIgnored == ignore) {
        return;
    }
    if (ignore) {
        impl->layerMask[layerA] &= ~(1u << layerB);
        impl->layerMask[layerB] &= ~(1u << layerA);
    } else {
        impl->layerMask[layerA] |= 1u << layerB;
        impl->layerMask[layerB] |= 1u << layerA;
    }
    impl->RefilterEverything();
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layerA, int layerB) const {
    if (layerA < 0 || layerA >= LAYER_COUNT || layerB < 0 || layerB >= LAYER_COUNT) {
        return false;
    }
    return !(impl->layerMask[layerA] & (1u << layerB));
}

void PhysicsWorld::FixedStep(float dt) {
    if (dt <= 0.0f) {
        return;
    }
    impl->Step(dt);
}

void PhysicsWorld::AfterLateUpdate() {
    impl->FlushExits();
    if (DebugDraw::enabled()) {
        DrawDebugLines();
    }
}

void PhysicsWorld::DrawDebugLines() {
    impl->world.debugDrawWorld();
}

void PhysicsWorld::Add(Rigidbody* body) {
    if (body->record) {
        return;
    }
    auto record = std::make_unique<BodyRecord>();
    record->world = this;
    record->component = body;
    record->id = body->creationIndex();
    body->record = record.get();
    impl->bodies.push_back(std::move(record));
    impl->attachmentsDirty = true;
    impl->orderDirty = true;
}

void PhysicsWorld::Remove(Rigidbody* body) {
    BodyRecord* record = body->record;
    if (!record || record->world != this) {
        return;
    }
    impl->RemoveConstraintsOf(record);
    for (auto& joint : impl->joints) {
        if (joint->a == record || joint->b == record) {
            impl->ForgetJointLinks(*joint);
            joint->constraint.reset();
            joint->a = joint->b = nullptr;
            joint->dirty = true;
        }
    }
    for (auto& other : impl->bodies) {
        std::erase(other->noCollide, record);
    }
    if (record->inWorld) {
        if (!record->kinematic) {
            body->linear = FromBullet(record->body->getLinearVelocity());
            body->angular = FromBullet(record->body->getAngularVelocity());
        }
        impl->world.removeRigidBody(record->body.get());
    }
    for (auto& collider : impl->colliders) {
        if (collider->body == record) {
            collider->body = nullptr;
            collider->dirty = true;
        }
    }
    body->record = nullptr;
    std::erase(impl->writeOrder, record);
    std::erase_if(impl->bodies, [record](const std::unique_ptr<BodyRecord>& r) { return r.get() == record; });
    impl->attachmentsDirty = true;
}

void PhysicsWorld::Add(Collider* collider) {
    if (collider->record) {
        return;
    }
    auto record = std::make_unique<ColliderRecord>();
    record->world = this;
    record->component = collider;
    record->id = collider->creationIndex();
    collider->record = record.get();
    impl->colliders.push_back(std::move(record));
    impl->attachmentsDirty = true;
}

void PhysicsWorld::Remove(Collider* collider) {
    ColliderRecord* record = collider->record;
    if (!record || record->world != this) {
        return;
    }
    impl->DropPairs(record);
    if (record->objectInWorld) {
        impl->world.removeCollisionObject(record->object.get());
    }
    if (record->body) {
        record->body->dirty = true;
        std::erase(record->body->solids, record);
        std::erase(record->body->triggers, record);
        if (record->body->inWorld && !record->trigger) {
            // The compound still points at this shape: take the body out until it is rebuilt.
            impl->RemoveConstraintsOf(record->body);
            if (!record->body->kinematic) {
                record->body->component->linear = FromBullet(record->body->body->getLinearVelocity());
                record->body->component->angular = FromBullet(record->body->body->getAngularVelocity());
            }
            impl->world.removeRigidBody(record->body->body.get());
            record->body->inWorld = false;
            record->body->body->setCollisionShape(nullptr);
            record->body->compound.reset();
        }
    }
    collider->record = nullptr;
    std::erase_if(impl->colliders,
                  [record](const std::unique_ptr<ColliderRecord>& r) { return r.get() == record; });
    impl->attachmentsDirty = true;
}

void PhysicsWorld::Forget(Collider* collider) {
    for (PhysicsWorld* world : Worlds()) {
        Impl& impl = *world->impl;
        bool involved = std::any_of(impl.exits.begin(), impl.exits.end(), [collider](const Impl::Exit& e) {
            return e.a == collider || e.b == collider;
        });
        if (involved) {
            impl.FlushExits();
        }
    }
}

void PhysicsWorld::Add(Joint* joint) {
    if (joint->joint) {
        return;
    }
    auto record = std::make_unique<JointRecord>();
    record->world = this;
    record->component = joint;
    joint->joint = record.get();
    impl->joints.push_back(std::move(record));
}

void PhysicsWorld::Remove(Joint* joint) {
    JointRecord* record = joint->joint;
    if (!record || record->world != this) {
        return;
    }
    impl->RemoveConstraint(*record);
    impl->ForgetJointLinks(*record);
    for (BodyRecord* body : {record->a, record->b}) {
        if (body && body->inWorld) {
            body->body->activate(true);
        }
    }
    joint->joint = nullptr;
    std::erase_if(impl->joints,
                  [record](const std::unique_ptr<JointRecord>& r) { return r.get() == record; });
}

void PhysicsWorld::Add(Cloth* cloth) {
    if (cloth->record) {
        return;
    }
    auto record = std::make_unique<ClothRecord>();
    record->world = this;
    record->component = cloth;
    cloth->record = record.get();
    impl->cloths.push_back(std::move(record));
}

void PhysicsWorld::Remove(Cloth* cloth) {
    ClothRecord* record = cloth->record;
    if (!record || record->world != this) {
        return;
    }
    if (record->body) {
        impl->world.removeSoftBody(record->body.get());
    }
    cloth->record = nullptr;
    std::erase_if(impl->cloths,
                  [record](const std::unique_ptr<ClothRecord>& r) { return r.get() == record; });
}

} // namespace engine
