#include "engine/physics/internal/SolverRows.h"

#include <emmintrin.h>

namespace engine::physics_detail {

namespace {

// Left to right, as btVector3::dot adds.
inline btScalar Dot(const btVector3& u, const btVector3& v) {
    return u.m_floats[0] * v.m_floats[0] + u.m_floats[1] * v.m_floats[1] + u.m_floats[2] * v.m_floats[2];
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

template <bool BOTH_LIMITS>
inline btScalar Solve(btSolverBody& bodyA, btSolverBody& bodyB, const btSolverConstraint& c) {
    btScalar delta = c.m_rhs - btScalar(c.m_appliedImpulse) * c.m_cfm;
    const btScalar alongA = Dot(c.m_contactNormal1, bodyA.m_deltaLinearVelocity) +
                            Dot(c.m_relpos1CrossNormal, bodyA.m_deltaAngularVelocity);
    const btScalar alongB = Dot(c.m_contactNormal2, bodyB.m_deltaLinearVelocity) +
                            Dot(c.m_relpos2CrossNormal, bodyB.m_deltaAngularVelocity);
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
    Apply(bodyA, c.m_contactNormal1, c.m_angularComponentA, delta);
    Apply(bodyB, c.m_contactNormal2, c.m_angularComponentB, delta);
    return static_cast<btScalar>(delta * (1. / c.m_jacDiagABInv));
}

} // namespace

btScalar SolveRow(btSolverBody& bodyA, btSolverBody& bodyB, const btSolverConstraint& row) {
    return Solve<true>(bodyA, bodyB, row);
}

btScalar SolveRowLowerLimit(btSolverBody& bodyA, btSolverBody& bodyB, const btSolverConstraint& row) {
    return Solve<false>(bodyA, bodyB, row);
}

} // namespace engine::physics_detail
