/*
 * Builds two scenes that show the catalogue's characters and hoops as grids with a name under each
 * item. Each builder gathers pointers to the items of four catalogue lists into one vector, and
 * the LayOut template gives every item a spot holding its scaled prefab and its label. LayOut then
 * passes the grid's bounds to AddView, which makes the camera and the light. The galleries differ
 * only in their lists, the sizes they give LayOut and whether poles are hidden.
 */
#include "content/GalleryScenes.h"
#include "content/CourtCamera.h"
#include "content/ProgressionObjects.h"

#include "game/progression/GameData.h"

#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/TextMesh.h"

#include <vector>

using engine::GameObject;
using engine::Vector3;

namespace {

// A camera fitted to the grid, whatever the screen's shape, over a soft backdrop.
void AddView(const Vector3& low, const Vector3& high) {
    engine::RenderSettings::Reset();
    GameObject* cameraObject = GameObject::Create("Main Camera");
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->fieldOfView = 40.0f;
    camera->backgroundColor = engine::Color::Hex(0xCFE8F7);
    auto* fit = cameraObject->AddComponent<CourtCamera>();
    fit->playMin = low;
    fit->playMax = high;
    fit->topBarShare = 0.0f;
    fit->bottomMargin = 0.02f;
    fit->pitchDegrees = 0.0f;
    // The box and the margins have to be set before this call, since it fits the camera to them.
    fit->Fit();
    GameObject* sun = GameObject::Create("Light");
    sun->AddComponent<engine::Light>()->color = engine::Color(1.0f, 0.97f, 0.9f);
    sun->transform()->SetEulerAngles({45.0f, 30.0f, 0.0f});
}

void AddName(engine::Transform* spot, const std::string& name, float below, float size) {
    GameObject* label = GameObject::Create("Name", spot);
    // The label stands 0.6 towards negative z, the side the hoops' faces are on, so the item does
    // not cover it.
    label->transform()->SetLocalPosition({0.0f, below, -0.6f});
    auto* text = label->AddComponent<engine::TextMesh>();
    text->SetText(name);
    text->SetCharacterSize(size);
    text->SetColor(engine::Color::Hex(0x2D3047));
}

// Every item in a grid of `columns`, a cell `cellWidth` by `cellHeight`, the item standing at the cell's
// `itemY` and its name under it.
template <class Item>
void LayOut(const std::vector<const Item*>& all, int columns, float cellWidth, float cellHeight, float itemY,
            float nameY, float nameSize, float scale, bool withoutPole) {
    // Rounds up so that a part-filled row counts: 18 items in 4 columns give (18 + 3) / 4 = 5
    // rows. `columns` must be above zero.
    int rows = (static_cast<int>(all.size()) + columns - 1) / columns;
    GameObject* gallery = GameObject::Create("Gallery");
    for (std::size_t i = 0; i < all.size(); ++i) {
        int column = static_cast<int>(i) % columns;
        int row = static_cast<int>(i) / columns;
        // The last row is centred.
        int inRow = std::min(columns, static_cast<int>(all.size()) - row * columns);
        // Centres the row on x = 0: four cells 2.4 wide stand at -3.6, -1.2, 1.2 and 3.6, and a
        // last row of two at -1.2 and 1.2.
        float x = (column - (inRow - 1) / 2.0f) * cellWidth;
        // The first row is the highest: with 5 rows 3.5 tall it stands at y = 14 and the last at y
        // = 0.
        float y = (rows - 1 - row) * cellHeight;
        GameObject* spot = GameObject::Create("Spot", gallery->transform());
        spot->transform()->SetPosition({x, y, 0.0f});
        GameObject* holder = GameObject::Create("Item", spot->transform());
        holder->transform()->SetLocalPosition({0.0f, itemY, 0.0f});
        holder->transform()->SetLocalScale(Vector3::one() * scale);
        GameObject* item = engine::Instantiate(all[i]->prefab, holder->transform());
        if (withoutPole && item) {
            // The path has to match the object names BuildHoop gives. Only this copy's object is
            // switched off; the pole mesh it shares with other copies is untouched.
            if (engine::Transform* pole = item->transform()->Find("Visual/Pole")) {
                pole->gameObject()->SetActive(false);
            }
        }
        AddName(spot->transform(), all[i]->name, nameY, nameSize);
    }
    float halfWidth = columns * cellWidth / 2.0f;
    AddView({-halfWidth, -0.1f, -0.6f}, {halfWidth, rows * cellHeight + 0.3f, 0.6f});
}

void BuildCharacterGallery() {
    ProgressionObjects objects = AddProgressionObjects();
    std::vector<const CharacterTemplate*> all;
    for (const auto* group : {&objects.catalogue->charactersCommon, &objects.catalogue->charactersRare,
                              &objects.catalogue->charactersLegendary, &objects.catalogue->charactersTour}) {
        for (const CharacterTemplate& item : *group) {
            // Points at the catalogue's own entry, not a copy, so the lists must stay unchanged
            // until LayOut returns.
            all.push_back(&item);
        }
    }
    LayOut(all, 4, 2.4f, 3.5f, 0.5f, 0.25f, 0.26f, 1.0f, false);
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
    // Without their poles the hoops are a board, a ring and a net: about 3.6 wide and 4.2 tall with their
    // decorations.
    LayOut(all, 3, 3.6f, 4.5f, 1.65f, 0.2f, 0.3f, 0.85f, true);
}

} // namespace

void RegisterGalleryScenes() {
    engine::SceneManager::RegisterScene("CharacterGallery", BuildCharacterGallery);
    engine::SceneManager::RegisterScene("HoopGallery", BuildHoopGallery);
}
