#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vector3.h"

/// Plays the AI's character with the user's jump. Every 0.2 to 0.4 seconds it looks at where its body is,
/// how high the hoop hangs and which way gravity pulls: it holds still while lined up above the hoop so
/// that it can drop through, and otherwise jumps to the side its rule prefers with probability
/// `difficulty`. A body stuck in one place for over a second jumps regardless.
class AIController : public engine::Component {
public:
    /// Seconds until the next decision.
    float forceDelay = 0.0f;
    /// While set the AI does nothing at all.
    bool tovikLevelAI = false;
    /// Probability (0.5 to 1) of jumping to the side the rule prefers.
    float difficulty = 0.8f;
    float hoopPositionY = 8.0f;
    /// The body root has not moved enough for over a second.
    bool stuck = false;
    engine::Vector3 lastAIFbxRootPosition;
    /// Game clock of the last noticeable move, seconds.
    float lastPositionTime = 0.0f;

    /// The body is lined up with the hoop within this distance of x = 0.
    static constexpr float HOLD_HALF_WIDTH = 1.05f;

    void Start() override;
    void Update() override;

    /// Restarts the decision timer at half a second and reads the hoop's height (the argument is ignored).
    void Init(int value);

    /// The probability of a left jump for a body at (x, y) with the hoop at hoopY and gravity g.
    static float LeftJumpProbability(float x, float y, float hoopY, float g, float difficulty);

protected:
    /// Whether the driver may act this frame: the match is running.
    virtual bool MayAct() const;
    /// Where the driven body's skeleton root is.
    virtual engine::Vector3 BodyRootPosition() const;
    /// One jump of the driven character, and its pet told.
    virtual void Jump(bool isRight);

private:
    void CheckStuck();
    void Decide();
};
