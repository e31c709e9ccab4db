#include "engine/physics/internal/SolverRows.h"

#include <xmmintrin.h>
#include <emmintrin.h>

#include <algorithm>

namespace engine::physics_detail {

namespace {

inline __m128 Load(const btVector3& v) {
    return _mm_loadu_ps(v.m_floats);
}

// The row's four dot products with its bodies' velocity changes (A's linear and angular, then B's), side by
// side. Each is summed as btVector3::dot adds, x and y first and then z, so each comes out the same.
inline __m128 Dots(const btSolverConstraint& c, const btSolverBody& bodyA, const btSolverBody& bodyB) {
    __m128 linearA = _mm_mul_ps(Load(c.m_contactNormal1), Load(bodyA.m_deltaLinearVelocity));
    __m128 angularA = _mm_mul_ps(Load(c.m_relpos1CrossNormal), Load(bodyA.m_deltaAngularVelocity));
    __m128 linearB = _mm_mul_ps(Load(c.m_contactNormal2), Load(bodyB.m_deltaLinearVelocity));
    __m128 angularB = _mm_mul_ps(Load(c.m_relpos2CrossNormal), Load(bodyB.m_deltaAngularVelocity));
    // Rows of products turned to columns: the four x products first, then the y, the z and the unused lanes.
    _MM_TRANSPOSE4_PS(linearA, angularA, linearB, angularB);
    const __m128 x = linearA;
    const __m128 y = angularA;
    const __m128 z = linearB;
    return _mm_add_ps(_mm_add_ps(x, y), z);
}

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
    const __m128 xyz = _mm_castsi128_ps(_mm_set_epi32(0, -1, -1, -1));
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
