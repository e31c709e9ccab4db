#include "engine/physics/internal/SolverRows.h"

#include <btBulletDynamicsCommon.h>
#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

using namespace engine::physics_detail;

namespace {

// Bullet's own setup of the joints' rows and its own passes over the rows, with its row functions in their
// plain form: what the solver's own setup, loop and row functions must repeat.
class BulletPasses : public btSequentialImpulseConstraintSolver {
public:
    BulletPasses() {
        setConstraintRowSolverGeneric(getScalarConstraintRowSolverGeneric());
        setConstraintRowSolverLowerLimit(getScalarConstraintRowSolverLowerLimit());
    }
};

// A floor, a box sliding to a stop on it, a ball rolling against rolling friction (heavy enough that the
// friction's bound, not the ball's push, limits it), and a chain of four links with angle limits hanging
// from a fixed point and swung so that they hit their limits and the floor.
struct Scene {
    explicit Scene(btConstraintSolver& solver)
        : dispatcher(&configuration), world(&dispatcher, &broadphase, &solver, &configuration) {
        world.setGravity({0, -9.8f, 0});
        world.getSolverInfo().m_numIterations = 20;
        Add(std::make_unique<btBoxShape>(btVector3(10, 0.5f, 10)), 0.0f, {0, -0.5f, 0})
            ->setRollingFriction(1.0f);
        btRigidBody* box =
            Add(std::make_unique<btBoxShape>(btVector3(0.3f, 0.3f, 0.3f)), 1.0f, {-2, 0.3f, 0});
        box->setLinearVelocity({3, 0, 0.5f});
        btRigidBody* ball = Add(std::make_unique<btSphereShape>(0.25f), 40.0f, {2, 0.25f, 0});
        ball->setRollingFriction(0.05f);
        ball->setLinearVelocity({-2, 0, 0});
        ball->setAngularVelocity({0, 0, 8});
        btRigidBody* parent = nullptr;
        for (int i = 0; i < 4; ++i) {
            btVector3 at(0.5f * static_cast<float>(i), 2.0f, 0);
            btRigidBody* link = Add(std::make_unique<btCapsuleShapeX>(0.08f, 0.34f), 0.3f, at);
            btTransform own(btQuaternion::getIdentity(), {-0.25f, 0, 0});
            auto joint =
                parent ? std::make_unique<btGeneric6DofSpring2Constraint>(
                             *link, *parent, own, btTransform(btQuaternion::getIdentity(), {0.25f, 0, 0}))
                       : std::make_unique<btGeneric6DofSpring2Constraint>(*link, own);
            joint->setLinearLowerLimit({0, 0, 0});
            joint->setLinearUpperLimit({0, 0, 0});
            joint->setAngularLowerLimit({-0.3f, -0.5f, -1.0f});
            joint->setAngularUpperLimit({0.3f, 0.5f, 1.0f});
            world.addConstraint(joint.get(), true);
            joints.push_back(std::move(joint));
            parent = link;
        }
        parent->applyCentralImpulse({0, 0.5f, 2.0f});
    }

    ~Scene() {
        for (auto& joint : joints) {
            world.removeConstraint(joint.get());
        }
        for (auto& body : bodies) {
            world.removeRigidBody(body.get());
        }
    }

    btRigidBody* Add(std::unique_ptr<btCollisionShape> shape, float mass, const btVector3& at) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0.0f) {
            shape->calculateLocalInertia(mass, inertia);
        }
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape.get(), inertia);
        info.m_startWorldTransform.setOrigin(at);
        info.m_friction = 0.6f;
        bodies.push_back(std::make_unique<btRigidBody>(info));
        bodies.back()->setActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(bodies.back().get());
        shapes.push_back(std::move(shape));
        return bodies.back().get();
    }

    // Every body's position, turn and velocities, as raw floats.
    std::vector<float> State() const {
        std::vector<float> state;
        for (const auto& body : bodies) {
            const btTransform& t = body->getWorldTransform();
            for (const btVector3& v : {t.getOrigin(), t.getBasis()[0], t.getBasis()[1], t.getBasis()[2],
                                       body->getLinearVelocity(), body->getAngularVelocity()}) {
                state.insert(state.end(), {v.x(), v.y(), v.z()});
            }
        }
        return state;
    }

    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btDiscreteDynamicsWorld world;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btTypedConstraint>> joints;
};

} // namespace

// The solver's own setup of the joints' rows, and its own loop over the rows, which puts rows of the box, the
// ball and the chain's links side by side, must not change a single bit of what Bullet's computes: the game's
// tuning and every seeded match rest on it.
TEST(SolverRows, TheSolversOwnPassesGiveBulletsResultsBitForBit) {
    BulletPasses bullet;
    RowSolver own;
    own.UseOwnRows(btContactSolverInfo().m_solverMode);
    Scene expected(bullet);
    Scene actual(own);
    for (int step = 0; step < 240; ++step) {
        expected.world.stepSimulation(1.0f / 120.0f, 0);
        actual.world.stepSimulation(1.0f / 120.0f, 0);
        std::vector<float> a = expected.State();
        std::vector<float> b = actual.State();
        ASSERT_EQ(0, std::memcmp(a.data(), b.data(), a.size() * sizeof(float))) << "step " << step;
    }
    // The scene did what it is for: contacts, friction, rolling friction and joints all had rows.
    EXPECT_LT(std::fabs(expected.bodies[1]->getLinearVelocity().x()), 1.0f);
    EXPECT_GT(expected.dispatcher.getNumManifolds(), 2);
}
