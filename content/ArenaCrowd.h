#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Vector3.h"

#include <memory>
#include <vector>

class SetEnvironment;
namespace engine {
class Material;
class Transform;
} // namespace engine

/// The arena's living parts: the rows of the crowd sway slowly, each row out of step with the next, and
/// the crowd, the stands and the court lines take the colours of the arena's look when it changes.
class ArenaCrowd : public engine::Component {
public:
    struct Row {
        engine::Ref<engine::Transform> transform;
        engine::Vector3 rest;
        float phase = 0.0f;
    };
    struct Look {
        engine::Color stands;
        engine::Color lines;
        /// The floor's planks, for the lines to stand out from.
        engine::Color floor;
        /// The crowd's light: dimmer at night.
        engine::Color crowd;
    };
    std::vector<Row> rows;
    engine::Ref<SetEnvironment> environment;
    std::shared_ptr<engine::Material> standsMaterial;
    std::shared_ptr<engine::Material> linesMaterial;
    std::vector<std::shared_ptr<engine::Material>> crowdMaterials;
    /// One per environment type, the first for type 1.
    std::vector<Look> looks;
    /// Sideways sway, world units, and its speed, radians per second.
    float swayWidth = 0.08f;
    float swaySpeed = 1.3f;

    void LateUpdate() override;
    /// The environment type whose colours are on, 0 before any.
    int GetDressedType() const { return dressedType; }

private:
    int dressedType = 0;
};
