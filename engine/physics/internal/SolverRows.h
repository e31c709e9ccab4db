#pragma once

// The innermost work of the constraint solver: the passes over its rows. Bullet's scalar version solves a
// row one component at a time; these do the same operations in the same order, so they give the same
// results, with the dot products and the velocity updates four lanes at a time, each row's division done once
// a step, nothing added for a row held at its bound, the rows of a pass solved in one loop, and rows that
// share no body side by side. The joints' rows are set up the same way before the passes.

#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>

#include <vector>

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

    /// One pass over every row, each body's in Bullet's order: joints, contacts, friction, rolling friction.
    /// It skips Bullet's call to each joint's old-style solve, which none of the joints made here has. Modes
    /// it does not repeat (random order, friction interleaved with contacts) are left to Bullet.
    btScalar solveSingleIteration(int iteration, btCollisionObject** bodies, int numBodies,
                                  btPersistentManifold** manifolds, int numManifolds,
                                  btTypedConstraint** constraints, int numConstraints,
                                  const btContactSolverInfo& info, btIDebugDraw* debugDrawer) override;

    /// Sets up the joints' rows as Bullet does, with each row's finishing (its turning components, effective
    /// mass and target) worked out from the bodies' values read once per joint rather than once per row.
    void convertJoints(btTypedConstraint** constraints, int numConstraints,
                       const btContactSolverInfo& info) override;

private:
    enum class Kind { Joint, Contact, Friction, Rolling };
    struct Entry {
        btSolverConstraint* row;
        Kind kind;
        int turn;
        double inverse;
    };
    // Orders a step's rows for its passes. Rows that share no body (two characters apart, two limbs of one)
    // do not depend on each other, so they are put side by side and the processor works on several at once;
    // the rows of any one body keep Bullet's order, so every result is the same.
    void Schedule();
    void ConvertJoint(btSolverConstraint* rows, btTypedConstraint& joint,
                      const btTypedConstraint::btConstraintInfo1& info1, int bodyIdA, int bodyIdB,
                      const btContactSolverInfo& info);

    // Kept from step to step, so that scheduling allocates only when a step has more rows than any before.
    std::vector<Entry> rows;
    std::vector<int> bodyTurn;
    std::vector<int> turnStart;
    std::vector<Entry> schedule;
};

} // namespace engine::physics_detail
