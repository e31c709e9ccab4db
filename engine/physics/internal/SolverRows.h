#pragma once

// The innermost work of the constraint solver: the passes over its rows. Bullet's scalar version solves a
// row one component at a time; these do the same operations in the same order, so they give the same
// results, with the velocity updates four lanes at a time and the rows of a pass solved in one loop.

#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>

namespace engine::physics_detail {

/// A row with a lower and an upper bound on its impulse (joints, friction).
btScalar SolveRow(btSolverBody& bodyA, btSolverBody& bodyB, const btSolverConstraint& row);
/// A row with a lower bound only (contacts: they push, never pull).
btScalar SolveRowLowerLimit(btSolverBody& bodyA, btSolverBody& bodyB, const btSolverConstraint& row);

/// Bullet's sequential impulse solver with its rows solved by the functions above, and its lists sized once
/// for a match (two ragdolls' joints, a ball, the hoop and their contacts), so that a step rarely allocates.
class RowSolver : public btSequentialImpulseConstraintSolver {
public:
    RowSolver();

    /// Solves rows with our own functions. Bullet chooses its own again when the solver mode changes, so
    /// this is told the mode the world solves with.
    void UseOwnRows(int solverMode);

    /// One pass over every row, in Bullet's order: joints, contacts, friction, rolling friction. It skips
    /// Bullet's call to each joint's old-style solve, which none of the joints made here has. Modes it does
    /// not repeat (random order, friction interleaved with contacts) are left to Bullet.
    btScalar solveSingleIteration(int iteration, btCollisionObject** bodies, int numBodies,
                                  btPersistentManifold** manifolds, int numManifolds,
                                  btTypedConstraint** constraints, int numConstraints,
                                  const btContactSolverInfo& info, btIDebugDraw* debugDrawer) override;
};

} // namespace engine::physics_detail
