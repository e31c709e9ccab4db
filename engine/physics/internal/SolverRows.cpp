#include "engine/physics/internal/SolverRows.h"

#include <xmmintrin.h>
#include <emmintrin.h>

#include <algorithm>
#include <cstring>

namespace engine::physics_detail {

namespace {

inline __m128 Load(const btVector3& v) {
    return _mm_loadu_ps(v.m_floats);
}

// All bits of x, y and z, none of the unused fourth lane.
inline __m128 XyzMask() {
    return _mm_castsi128_ps(_mm_set_epi32(0, -1, -1, -1));
}

inline void Store(btVector3& v, __m128 value) {
    // Bullet's vectors keep their unused fourth lane at zero.
    _mm_storeu_ps(v.m_floats, _mm_and_ps(value, XyzMask()));
}

// Four dot products, a·b, c·d, e·f and g·h, side by side. Each is summed as btVector3::dot adds, x and y
// first and then z, so each comes out the same.
inline __m128 Dots(__m128 a, __m128 b, __m128 c, __m128 d, __m128 e, __m128 f, __m128 g, __m128 h) {
    __m128 first = _mm_mul_ps(a, b);
    __m128 second = _mm_mul_ps(c, d);
    __m128 third = _mm_mul_ps(e, f);
    __m128 fourth = _mm_mul_ps(g, h);
    // Rows of products turned to columns: the four x products first, then the y, the z and the unused lanes.
    _MM_TRANSPOSE4_PS(first, second, third, fourth);
    const __m128 x = first;
    const __m128 y = second;
    const __m128 z = third;
    return _mm_add_ps(_mm_add_ps(x, y), z);
}

// The row's four dot products with its bodies' velocity changes (A's linear and angular, then B's).
inline __m128 Dots(const btSolverConstraint& c, const btSolverBody& bodyA, const btSolverBody& bodyB) {
    return Dots(Load(c.m_contactNormal1), Load(bodyA.m_deltaLinearVelocity), Load(c.m_relpos1CrossNormal),
                Load(bodyA.m_deltaAngularVelocity), Load(c.m_contactNormal2),
                Load(bodyB.m_deltaLinearVelocity), Load(c.m_relpos2CrossNormal),
                Load(bodyB.m_deltaAngularVelocity));
}

// A 3x3 matrix kept by columns, for its product with a vector four lanes at a time: lane i is row i's dot
// product with the vector, summed as btVector3::dot sums it.
struct Columns {
    explicit Columns(const btMatrix3x3& m)
        : x(_mm_setr_ps(m[0].x(), m[1].x(), m[2].x(), 0.0f)),
          y(_mm_setr_ps(m[0].y(), m[1].y(), m[2].y(), 0.0f)),
          z(_mm_setr_ps(m[0].z(), m[1].z(), m[2].z(), 0.0f)) {}
    __m128 Times(__m128 v) const {
        const __m128 vx = _mm_shuffle_ps(v, v, _MM_SHUFFLE(0, 0, 0, 0));
        const __m128 vy = _mm_shuffle_ps(v, v, _MM_SHUFFLE(1, 1, 1, 1));
        const __m128 vz = _mm_shuffle_ps(v, v, _MM_SHUFFLE(2, 2, 2, 2));
        return _mm_add_ps(_mm_add_ps(_mm_mul_ps(x, vx), _mm_mul_ps(y, vy)), _mm_mul_ps(z, vz));
    }
    __m128 x;
    __m128 y;
    __m128 z;
};

inline btScalar Lane(__m128 v, int lane) {
    alignas(16) float lanes[4];
    _mm_store_ps(lanes, v);
    return lanes[lane];
}

// Velocity change of one body along the row: what internalApplyImpulse adds, the unused fourth lane kept.
inline void Apply(btSolverBody& body, const btVector3& normal, const btVector3& angular, btScalar impulse) {
    if (!body.m_originalBody) {
        return;
    }
    const __m128 xyz = XyzMask();
    __m128 magnitude = _mm_set1_ps(impulse);
    __m128 linear = _mm_mul_ps(
        _mm_mul_ps(_mm_mul_ps(_mm_loadu_ps(normal.m_floats), _mm_loadu_ps(body.m_invMass.m_floats)),
                   magnitude),
        _mm_loadu_ps(body.m_linearFactor.m_floats));
    __m128 turn = _mm_mul_ps(_mm_loadu_ps(angular.m_floats),
                             _mm_mul_ps(magnitude, _mm_loadu_ps(body.m_angularFactor.m_floats)));
    float* v = body.m_deltaLinearVelocity.m_floats;
    float* w = body.m_deltaAngularVelocity.m_floats;
    _mm_storeu_ps(v, _mm_add_ps(_mm_loadu_ps(v), _mm_and_ps(linear, xyz)));
    _mm_storeu_ps(w, _mm_add_ps(_mm_loadu_ps(w), _mm_and_ps(turn, xyz)));
}

// One row: the change of impulse that brings the bodies' relative velocity along it to what the row asks,
// held within the row's bounds. `inverse` is 1 over the row's effective mass inverse, as Bullet computes it
// in double, for the change's measure that it returns.
template <bool BOTH_LIMITS>
inline btScalar Solve(btSolverBody& bodyA, btSolverBody& bodyB, const btSolverConstraint& c, double inverse) {
    btScalar delta = c.m_rhs - btScalar(c.m_appliedImpulse) * c.m_cfm;
    const __m128 dots = Dots(c, bodyA, bodyB);
    const btScalar alongA = Lane(dots, 0) + Lane(dots, 1);
    const btScalar alongB = Lane(dots, 2) + Lane(dots, 3);
    delta -= alongA * c.m_jacDiagABInv;
    delta -= alongB * c.m_jacDiagABInv;
    const btScalar sum = btScalar(c.m_appliedImpulse) + delta;
    if (sum < c.m_lowerLimit) {
        delta = c.m_lowerLimit - c.m_appliedImpulse;
        c.m_appliedImpulse = c.m_lowerLimit;
    } else if (BOTH_LIMITS && sum > c.m_upperLimit) {
        delta = c.m_upperLimit - c.m_appliedImpulse;
        c.m_appliedImpulse = c.m_upperLimit;
    } else {
        c.m_appliedImpulse = sum;
    }
    // A row held at its bound (a joint limit not reached, a contact coming apart) changes nothing: adding
    // zero leaves every velocity as it is, since a sum that starts at +0 never becomes -0.
    if (delta != btScalar(0)) {
        Apply(bodyA, c.m_contactNormal1, c.m_angularComponentA, delta);
        Apply(bodyB, c.m_contactNormal2, c.m_angularComponentB, delta);
    }
    return static_cast<btScalar>(delta * inverse);
}

// Bullet's measure of how much a pass still changed: the largest squared change of impulse, over the row's
// effective mass. A pass that changes nothing ends the solve early.
inline btScalar Squared(btScalar residual) {
    return residual * residual;
}

} // namespace

btScalar SolveRow(btSolverBody& bodyA, btSolverBody& bodyB, const btSolverConstraint& row) {
    return Solve<true>(bodyA, bodyB, row, 1. / row.m_jacDiagABInv);
}

btScalar SolveRowLowerLimit(btSolverBody& bodyA, btSolverBody& bodyB, const btSolverConstraint& row) {
    return Solve<false>(bodyA, bodyB, row, 1. / row.m_jacDiagABInv);
}

RowSolver::RowSolver() {
    m_tmpSolverBodyPool.reserve(128);
    m_tmpSolverContactConstraintPool.reserve(256);
    m_tmpSolverNonContactConstraintPool.reserve(512);
    m_tmpSolverContactFrictionConstraintPool.reserve(512);
    m_orderTmpConstraintPool.reserve(256);
    m_orderNonContactConstraintPool.reserve(512);
    m_orderFrictionConstraintPool.reserve(512);
    m_tmpConstraintSizesPool.reserve(128);
    rows.reserve(1280);
    schedule.reserve(1280);
    turnStart.reserve(1281);
    bodyTurn.reserve(128);
}

void RowSolver::UseOwnRows(int solverMode) {
    m_cachedSolverMode = solverMode;
    setConstraintRowSolverGeneric(SolveRow);
    setConstraintRowSolverLowerLimit(SolveRowLowerLimit);
}

void RowSolver::convertJoints(btTypedConstraint** constraints, int numConstraints,
                              const btContactSolverInfo& info) {
    for (int j = 0; j < numConstraints; ++j) {
        constraints[j]->buildJacobian();
        constraints[j]->internalSetAppliedImpulse(0.0f);
    }
    int totalRows = 0;
    m_tmpConstraintSizesPool.resizeNoInitialize(numConstraints);
    for (int i = 0; i < numConstraints; ++i) {
        btTypedConstraint::btConstraintInfo1& info1 = m_tmpConstraintSizesPool[i];
        if (btJointFeedback* feedback = constraints[i]->getJointFeedback()) {
            feedback->m_appliedForceBodyA.setZero();
            feedback->m_appliedTorqueBodyA.setZero();
            feedback->m_appliedForceBodyB.setZero();
            feedback->m_appliedTorqueBodyB.setZero();
        }
        if (constraints[i]->isEnabled()) {
            constraints[i]->getInfo1(&info1);
        } else {
            info1.m_numConstraintRows = 0;
            info1.nub = 0;
        }
        totalRows += info1.m_numConstraintRows;
    }
    m_tmpSolverNonContactConstraintPool.resizeNoInitialize(totalRows);
    int currentRow = 0;
    for (int i = 0; i < numConstraints; ++i) {
        const btTypedConstraint::btConstraintInfo1& info1 = m_tmpConstraintSizesPool[i];
        if (info1.m_numConstraintRows) {
            btTypedConstraint& joint = *constraints[i];
            int bodyIdA = getOrInitSolverBody(joint.getRigidBodyA(), info.m_timeStep);
            int bodyIdB = getOrInitSolverBody(joint.getRigidBodyB(), info.m_timeStep);
            ConvertJoint(&m_tmpSolverNonContactConstraintPool[currentRow], joint, info1, bodyIdA, bodyIdB,
                         info);
        }
        currentRow += info1.m_numConstraintRows;
    }
}

void RowSolver::ConvertJoint(btSolverConstraint* rows, btTypedConstraint& joint,
                             const btTypedConstraint::btConstraintInfo1& info1, int bodyIdA, int bodyIdB,
                             const btContactSolverInfo& info) {
    const btRigidBody& bodyA = joint.getRigidBodyA();
    const btRigidBody& bodyB = joint.getRigidBodyB();
    const btSolverBody& solverA = m_tmpSolverBodyPool[bodyIdA];
    const btSolverBody& solverB = m_tmpSolverBodyPool[bodyIdB];
    const int count = info1.m_numConstraintRows;

    const int iterations = joint.getOverrideNumSolverIterations() > 0 ? joint.getOverrideNumSolverIterations()
                                                                      : info.m_numIterations;
    m_maxOverrideNumSolverIterations = std::max(m_maxOverrideNumSolverIterations, iterations);
    for (int j = 0; j < count; ++j) {
        btSolverConstraint& row = rows[j];
        std::memset(static_cast<void*>(&row), 0, sizeof(btSolverConstraint));
        row.m_lowerLimit = -SIMD_INFINITY;
        row.m_upperLimit = SIMD_INFINITY;
        row.m_appliedImpulse = 0.f;
        row.m_appliedPushImpulse = 0.f;
        row.m_solverBodyIdA = bodyIdA;
        row.m_solverBodyIdB = bodyIdB;
        row.m_overrideNumSolverIterations = iterations;
    }

    btTypedConstraint::btConstraintInfo2 info2;
    info2.fps = 1.f / info.m_timeStep;
    info2.erp = info.m_erp;
    info2.m_J1linearAxis = rows->m_contactNormal1;
    info2.m_J1angularAxis = rows->m_relpos1CrossNormal;
    info2.m_J2linearAxis = rows->m_contactNormal2;
    info2.m_J2angularAxis = rows->m_relpos2CrossNormal;
    info2.rowskip = sizeof(btSolverConstraint) / sizeof(btScalar);
    info2.m_constraintError = &rows->m_rhs;
    rows->m_cfm = info.m_globalCfm;
    info2.m_damping = info.m_damping;
    info2.cfm = &rows->m_cfm;
    info2.m_lowerLimit = &rows->m_lowerLimit;
    info2.m_upperLimit = &rows->m_upperLimit;
    info2.m_numIterations = info.m_numIterations;
    joint.getInfo2(&info2);

    // What every row of the joint reads of its bodies, read once. Each row then computes what Bullet's does,
    // four lanes at a time but term by term in the same order, so every value comes out the same.
    const Columns inertiaA(bodyA.getInvInertiaTensorWorld());
    const Columns inertiaB(bodyB.getInvInertiaTensorWorld());
    const __m128 turnFactorA = Load(bodyA.getAngularFactor());
    const __m128 turnFactorB = Load(bodyB.getAngularFactor());
    const __m128 inverseMassA = _mm_set1_ps(bodyA.getInvMass());
    const __m128 inverseMassB = _mm_set1_ps(bodyB.getInvMass());
    const btVector3 none(0, 0, 0);
    const __m128 velocityA =
        Load(bodyA.getLinearVelocity() + (solverA.m_originalBody ? solverA.m_externalForceImpulse : none));
    const __m128 spinA =
        Load(bodyA.getAngularVelocity() + (solverA.m_originalBody ? solverA.m_externalTorqueImpulse : none));
    const __m128 velocityB =
        Load(bodyB.getLinearVelocity() + (solverB.m_originalBody ? solverB.m_externalForceImpulse : none));
    const __m128 spinB =
        Load(bodyB.getAngularVelocity() + (solverB.m_originalBody ? solverB.m_externalTorqueImpulse : none));
    const btScalar breaking = joint.getBreakingImpulseThreshold();
    const btScalar damping = info2.m_damping;

    for (int j = 0; j < count; ++j) {
        btSolverConstraint& row = rows[j];
        if (row.m_upperLimit >= breaking) {
            row.m_upperLimit = breaking;
        }
        if (row.m_lowerLimit <= -breaking) {
            row.m_lowerLimit = -breaking;
        }
        row.m_originalContactPoint = &joint;

        const __m128 normalA = Load(row.m_contactNormal1);
        const __m128 normalB = Load(row.m_contactNormal2);
        const __m128 armA = Load(row.m_relpos1CrossNormal);
        const __m128 armB = Load(row.m_relpos2CrossNormal);
        const __m128 turnedA = inertiaA.Times(armA);
        const __m128 turnedB = inertiaB.Times(armB);
        Store(row.m_angularComponentA, _mm_mul_ps(turnedA, turnFactorA));
        Store(row.m_angularComponentB, _mm_mul_ps(turnedB, turnFactorB));

        // The row's effective mass inverse: its four terms summed one after another.
        const __m128 mass = Dots(_mm_mul_ps(normalA, inverseMassA), normalA, turnedA, armA,
                                 _mm_mul_ps(normalB, inverseMassB), normalB, turnedB, armB);
        btScalar sum = Lane(mass, 0);
        sum += Lane(mass, 1);
        sum += Lane(mass, 2);
        sum += Lane(mass, 3);
        row.m_jacDiagABInv = btFabs(sum) > SIMD_EPSILON ? btScalar(1.f) / sum : btScalar(0.f);

        const __m128 along = Dots(normalA, velocityA, armA, spinA, normalB, velocityB, armB, spinB);
        const btScalar relativeVelocity =
            (Lane(along, 0) + Lane(along, 1)) + (Lane(along, 2) + Lane(along, 3));
        const btScalar velocityError = btScalar(0.f) - relativeVelocity * damping;
        const btScalar penetrationImpulse = row.m_rhs * row.m_jacDiagABInv;
        const btScalar velocityImpulse = velocityError * row.m_jacDiagABInv;
        row.m_rhs = penetrationImpulse + velocityImpulse;
        row.m_appliedImpulse = 0.f;
    }
}

void RowSolver::Schedule() {
    rows.clear();
    for (int j = 0; j < m_tmpSolverNonContactConstraintPool.size(); ++j) {
        rows.push_back(
            {&m_tmpSolverNonContactConstraintPool[m_orderNonContactConstraintPool[j]], Kind::Joint, 0, 0.0});
    }
    for (int j = 0; j < m_tmpSolverContactConstraintPool.size(); ++j) {
        rows.push_back(
            {&m_tmpSolverContactConstraintPool[m_orderTmpConstraintPool[j]], Kind::Contact, 0, 0.0});
    }
    for (int j = 0; j < m_tmpSolverContactFrictionConstraintPool.size(); ++j) {
        rows.push_back({&m_tmpSolverContactFrictionConstraintPool[m_orderFrictionConstraintPool[j]],
                        Kind::Friction, 0, 0.0});
    }
    for (int j = 0; j < m_tmpSolverContactRollingFrictionConstraintPool.size(); ++j) {
        rows.push_back({&m_tmpSolverContactRollingFrictionConstraintPool[j], Kind::Rolling, 0, 0.0});
    }

    // There are never more turns than rows, so the turns' list grows only when the rows' list has.
    turnStart.reserve(rows.capacity() + 1);
    schedule.reserve(rows.capacity());

    // A row's turn comes after the turns of the rows before it that share a body with it. Only the fixed
    // body (static objects) is shared freely: nothing a row does changes it.
    bodyTurn.assign(static_cast<std::size_t>(m_tmpSolverBodyPool.size()), 0);
    int turns = 0;
    for (Entry& entry : rows) {
        const btSolverConstraint& row = *entry.row;
        // A row's effective mass stays put through a step's passes: divided once, not once a pass.
        entry.inverse = 1. / row.m_jacDiagABInv;
        bool movesA = m_tmpSolverBodyPool[row.m_solverBodyIdA].m_originalBody != nullptr;
        bool movesB = m_tmpSolverBodyPool[row.m_solverBodyIdB].m_originalBody != nullptr;
        int& turnA = bodyTurn[static_cast<std::size_t>(row.m_solverBodyIdA)];
        int& turnB = bodyTurn[static_cast<std::size_t>(row.m_solverBodyIdB)];
        entry.turn = std::max(movesA ? turnA : 0, movesB ? turnB : 0);
        if (movesA) {
            turnA = entry.turn + 1;
        }
        if (movesB) {
            turnB = entry.turn + 1;
        }
        turns = std::max(turns, entry.turn + 1);
    }

    // The rows of one turn share no body, so they can be solved in any order, or at once; taken turn by
    // turn, each body still sees its rows in Bullet's order.
    turnStart.assign(static_cast<std::size_t>(turns) + 1, 0);
    for (const Entry& entry : rows) {
        ++turnStart[static_cast<std::size_t>(entry.turn) + 1];
    }
    for (int t = 0; t < turns; ++t) {
        turnStart[static_cast<std::size_t>(t) + 1] += turnStart[static_cast<std::size_t>(t)];
    }
    schedule.resize(rows.size());
    for (const Entry& entry : rows) {
        schedule[static_cast<std::size_t>(turnStart[static_cast<std::size_t>(entry.turn)]++)] = entry;
    }
}

btScalar RowSolver::solveSingleIteration(int iteration, btCollisionObject** bodies, int numBodies,
                                         btPersistentManifold** manifolds, int numManifolds,
                                         btTypedConstraint** constraints, int numConstraints,
                                         const btContactSolverInfo& info, btIDebugDraw* debugDrawer) {
    if (info.m_solverMode & (SOLVER_RANDMIZE_ORDER | SOLVER_INTERLEAVE_CONTACT_AND_FRICTION_CONSTRAINTS)) {
        return btSequentialImpulseConstraintSolver::solveSingleIteration(iteration, bodies, numBodies,
                                                                         manifolds, numManifolds, constraints,
                                                                         numConstraints, info, debugDrawer);
    }
    if (m_tmpSolverBodyPool.size() == 0) {
        return 0.0f;
    }
    // The rows are set up before the first pass and stay put until the last.
    if (iteration == 0 || schedule.empty()) {
        Schedule();
    }
    btSolverBody* solverBodies = &m_tmpSolverBodyPool[0];
    const bool all = iteration < info.m_numIterations;
    btScalar residual = 0.0f;
    for (const Entry& entry : schedule) {
        btSolverConstraint& row = *entry.row;
        btSolverBody& bodyA = solverBodies[row.m_solverBodyIdA];
        btSolverBody& bodyB = solverBodies[row.m_solverBodyIdB];
        switch (entry.kind) {
        case Kind::Joint:
            if (iteration < row.m_overrideNumSolverIterations) {
                residual = btMax(residual, Squared(Solve<true>(bodyA, bodyB, row, entry.inverse)));
            }
            break;
        case Kind::Contact:
            if (all) {
                residual = btMax(residual, Squared(Solve<false>(bodyA, bodyB, row, entry.inverse)));
            }
            break;
        case Kind::Friction:
            // Friction holds up to its share of the contact's push in this pass.
            if (btScalar push = m_tmpSolverContactConstraintPool[row.m_frictionIndex].m_appliedImpulse;
                all && push > btScalar(0)) {
                row.m_lowerLimit = -(row.m_friction * push);
                row.m_upperLimit = row.m_friction * push;
                residual = btMax(residual, Squared(Solve<true>(bodyA, bodyB, row, entry.inverse)));
            }
            break;
        case Kind::Rolling:
            if (btScalar push = m_tmpSolverContactConstraintPool[row.m_frictionIndex].m_appliedImpulse;
                all && push > btScalar(0)) {
                btScalar most = std::min(row.m_friction * push, row.m_friction);
                row.m_lowerLimit = -most;
                row.m_upperLimit = most;
                residual = btMax(residual, Squared(Solve<true>(bodyA, bodyB, row, entry.inverse)));
            }
            break;
        }
    }
    return residual;
}

} // namespace engine::physics_detail
