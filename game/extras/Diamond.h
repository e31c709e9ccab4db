#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

/// A diamond on the court. It sits on a child of the diamond's root (the root is scaled, moved and
/// destroyed), pops in, spins and sparkles, and is gone after its life unless a character or a pet
/// touches it first; what the user's character or pet takes counts for the user.
class Diamond : public engine::Component {
public:
    /// Scale of the root during the pop-in.
    float currentScale = 0.0f;
    /// Full size: the root's own x scale, taken at start.
    float initialScale = 1.0f;
    bool collected = false;
    /// Seconds of life left.
    float destroyTime = 10.0f;

    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

    /// The object that is scaled, moved and destroyed: the template's root.
    engine::Transform* Root() const;

private:
    void Remove();
    engine::Routine ScaleUp();
    engine::Routine AnimateDiamond();

    engine::Ref<engine::Transform> gem;
    engine::Ref<engine::Transform> shine1;
    engine::Ref<engine::Transform> shine2;
};
