#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <memory>
#include <vector>

namespace engine {
class Material;
class MeshRenderer;
class Texture;
} // namespace engine

/// On the scene object "Enviornment": fits the arena to the screen's shape and gives it the look of the
/// current city (boards, floor, back wall and backdrop, one of each per environment type).
class SetEnvironment : public engine::Component {
public:
    engine::Ref<engine::Transform> flags;
    engine::Ref<engine::Transform> leftBoardGroup;
    engine::Ref<engine::Transform> rightBoardGroup;
    engine::Ref<engine::Transform> playerScoreTransform;
    engine::Ref<engine::Transform> aiScoreTransform;
    /// Every board takes the environment's board material.
    std::vector<engine::Ref<engine::GameObject>> boardObjects;
    std::vector<std::shared_ptr<engine::Material>> boardMaterials;
    engine::Ref<engine::MeshRenderer> bgRenderer;
    std::vector<std::shared_ptr<engine::Texture>> bgImages;
    /// The floor and the back wall take the environment's floor and wall materials.
    std::vector<engine::Ref<engine::GameObject>> floorObjects;
    std::vector<std::shared_ptr<engine::Material>> floorMaterials;
    std::vector<engine::Ref<engine::GameObject>> wallObjects;
    std::vector<std::shared_ptr<engine::Material>> wallMaterials;

    void Start() override;

    /// Gives the arena the look of environment type envNumber (1 for the first).
    void SetEnvType(int envNumber);
    /// The environment type last set, 0 before any.
    int GetEnvType() const { return envType; }

private:
    int envType = 0;
};
