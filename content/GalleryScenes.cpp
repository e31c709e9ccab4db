#include "content/GalleryScenes.h"
#include "content/ProgressionObjects.h"

#include "game/progression/GameData.h"

#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"

#include <vector>

using engine::GameObject;
using engine::Vector3;

namespace {

void AddView(const Vector3& position, const Vector3& target, float fieldOfView) {
    engine::RenderSettings::Reset();
    GameObject* cameraObject = GameObject::Create("Main Camera");
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->fieldOfView = fieldOfView;
    camera->backgroundColor = engine::Color::Hex(0xCFE8F7);
    cameraObject->transform()->SetPosition(position);
    cameraObject->transform()->LookAt(target);
    GameObject* sun = GameObject::Create("Light");
    sun->AddComponent<engine::Light>()->color = engine::Color(1.0f, 0.97f, 0.9f);
    sun->transform()->SetEulerAngles({45.0f, 30.0f, 0.0f});
}

void BuildCharacterGallery() {
    ProgressionObjects objects = AddProgressionObjects();
    std::vector<const CharacterTemplate*> all;
    for (const auto* group : {&objects.catalogue->charactersCommon, &objects.catalogue->charactersRare,
                              &objects.catalogue->charactersLegendary, &objects.catalogue->charactersTour}) {
        for (const CharacterTemplate& item : *group) {
            all.push_back(&item);
        }
    }
    for (std::size_t i = 0; i < all.size(); ++i) {
        int column = static_cast<int>(i % 5);
        int row = static_cast<int>(i / 5);
        GameObject* spot = GameObject::Create("Spot");
        spot->transform()->SetPosition({-4.4f + 2.2f * column, 10.5f - 3.4f * row, 0.0f});
        engine::Instantiate(all[i]->prefab, spot->transform());
    }
    AddView({0.0f, 6.0f, -19.0f}, {0.0f, 6.0f, 0.0f}, 45.0f);
}

void BuildHoopGallery() {
    ProgressionObjects objects = AddProgressionObjects();
    std::vector<const HoopTemplate*> all;
    for (const auto* group : {&objects.catalogue->hoopsCommon, &objects.catalogue->hoopsRare,
                              &objects.catalogue->hoopsLegendary, &objects.catalogue->hoopsTour}) {
        for (const HoopTemplate& item : *group) {
            all.push_back(&item);
        }
    }
    for (std::size_t i = 0; i < all.size(); ++i) {
        int column = static_cast<int>(i % 3);
        int row = static_cast<int>(i / 3);
        GameObject* spot = GameObject::Create("Spot");
        spot->transform()->SetPosition({-4.2f + 4.2f * column, 16.0f - 4.6f * row, 0.0f});
        spot->transform()->SetLocalScale({0.8f, 0.8f, 0.8f});
        engine::Instantiate(all[i]->prefab, spot->transform());
    }
    AddView({0.0f, 9.0f, -30.0f}, {0.0f, 7.5f, 0.0f}, 45.0f);
}

} // namespace

void RegisterGalleryScenes() {
    engine::SceneManager::RegisterScene("CharacterGallery", BuildCharacterGallery);
    engine::SceneManager::RegisterScene("HoopGallery", BuildHoopGallery);
}
