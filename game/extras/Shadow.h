#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Material;
}

/// A blob shadow on the floor under a character or a pet, fading as its caster rises.
class Shadow : public engine::Component {
public:
    /// What casts the shadow.
    engine::Ref<engine::Transform> myCaster;
    /// Opacity with the caster at height 0.
    float maxAlpha = 0.4f;
    /// Caster height at which the shadow has vanished.
    float heightForZeroAlpha = 5.0f;

    void Start() override;
    void LateUpdate() override;

    void SetCaster(engine::Transform* caster) { myCaster = caster; }

private:
    engine::Material* myMat = nullptr;
};
