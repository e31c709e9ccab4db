/*
 * Shifts the arena's side groups and score displays once at start to suit the aspect ratio, and
 * swaps materials and the backdrop texture when an environment number is chosen. The board
 * material list decides which numbers are accepted; where the floor, wall or backdrop list is
 * shorter, that part keeps its look.
 */
#include "game/screens/SetEnvironment.h"

#include "game/match/GameplayManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

#include <string>

namespace {

void Dress(const std::vector<engine::Ref<engine::GameObject>>& objects,
           const std::vector<std::shared_ptr<engine::Material>>& materials, int index) {
    if (index >= static_cast<int>(materials.size())) {
        return;
    }
    for (const auto& object : objects) {
        if (!object) {
            continue;
        }
        if (auto* renderer = object->GetComponent<engine::MeshRenderer>()) {
            renderer->SetSharedMaterial(materials[index]);
        }
    }
}

} // namespace

void SetEnvironment::Start() {
    float r = GameplayManager::aspectRatio;
    // Stays 0 for ratios from 1.5 to 2.0, which puts the groups at their local origin. A ratio of
    // 1.33 gives 1, so the player score goes to x -1.5; 2.1 gives -0.75, so it goes to 1.125.
    float a = 0.0f;
    if (r < 1.5f) {
        a = 1.0f;
        if (flags) {
            flags->SetLocalScale({1.2f, 1.0f, 1.0f});
        }
    } else if (r > 2.0f) {
        a = -0.75f;
    }
    if (leftBoardGroup) {
        leftBoardGroup->SetLocalPosition({-0.4f * a, 0.0f, 0.0f});
    }
    if (rightBoardGroup) {
        rightBoardGroup->SetLocalPosition({-0.4f * a, 0.0f, 0.0f});
    }
    if (playerScoreTransform) {
        playerScoreTransform->SetLocalPosition({-1.5f * a, 0.0f, 0.0f});
    }
    if (aiScoreTransform) {
        aiScoreTransform->SetLocalPosition({1.5f * a, 0.0f, 0.0f});
    }
}

void SetEnvironment::SetEnvType(int envNumber) {
    int index = envNumber - 1;
    // Checked before `envType` is written, so a rejected number leaves both the stored type and
    // the look as they were.
    if (index < 0 || index >= static_cast<int>(boardMaterials.size())) {
        engine::Log::Warning("SetEnvironment: no environment " + std::to_string(envNumber) +
                             "; the arena keeps its look");
        return;
    }
    envType = envNumber;
    Dress(boardObjects, boardMaterials, index);
    Dress(floorObjects, floorMaterials, index);
    Dress(wallObjects, wallMaterials, index);
    if (bgRenderer && index < static_cast<int>(bgImages.size())) {
        bgRenderer->material()->SetTexture(bgImages[index]);
    }
}
