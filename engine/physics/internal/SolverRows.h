#pragma once

// The innermost work of the constraint solver: one pass over one row. Bullet's scalar version does it one
// component at a time; these do the same operations in the same order, so they give the same results, with
// the velocity updates four lanes at a time.

#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>

namespace engine::physics_detail {

/// A row with a lower and an upper bound on its impulse (joints, friction).
btScalar SolveRow(btSolverBody& bodyA, btSolverBody& bodyB, const btSolverConstraint& row);
/// A row with a lower bound only (contacts: they push, never pull).
btScalar SolveRowLowerLimit(btSolverBody& bodyA, btSolverBody& bodyB, const btSolverConstraint& row);

} // namespace engine::physics_detail
