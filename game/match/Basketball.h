#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Vector3.h"

namespace engine {
class Material;
class Rigidbody;
} // namespace engine

/// The two big balls of the ball modifier. They wait, frozen, on two holders at the sides while the box
/// that keeps them in is twice as wide as the court; when the modifier starts they pop up, the box narrows
/// to the court within a second and they are shoved into the middle, where they bounce among the
/// characters until the modifier ends and they fade out and go back to their holders.
class Basketball : public engine::Component {
public:
    /// ball1 waits on the left holder, ball2 on the right one.
    engine::Ref<engine::Transform> ball1;
    engine::Ref<engine::Transform> ball2;
    /// The box that keeps the balls in; only its local scale changes.
    engine::Ref<engine::Transform> bounds;
    engine::Ref<engine::Transform> leftHolder;
    engine::Ref<engine::Transform> rightHolder;
    engine::Ref<engine::Rigidbody> ball1Rigidbody;
    engine::Ref<engine::Rigidbody> ball2Rigidbody;
    /// The court-sized scale of bounds, taken at start.
    engine::Vector3 initialBoundsScale;
    /// The balls have been released to physics.
    bool ballActivated = false;
    /// The balls have been pushed into the court.
    bool ballInPlayArea = false;

    void Start() override;
    void Update() override;

    /// Releases the balls, stopping a fade or release under way.
    void Activate();
    /// Fades the balls out and puts them back on their holders, stopping a release under way.
    void Deactivate();

    engine::Material* GetBall1Material() const { return ball1Material; }
    engine::Material* GetBall2Material() const { return ball2Material; }

private:
    void PlaceBallsOnSides();
    engine::Routine ActivateRoutine();
    engine::Routine DeactivateRoutine();

    /// Each ball's own material: opaque white while shown, losing alpha while it fades.
    engine::Material* ball1Material = nullptr;
    engine::Material* ball2Material = nullptr;
};
