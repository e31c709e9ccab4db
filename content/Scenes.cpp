#include "content/Scenes.h"

#include "content/ProgressionObjects.h"

#include "content/GalleryScenes.h"
#include "content/MatchScene.h"
#include "content/RenderTestScene.h"
#include "content/UiSampleScene.h"
#include "content/sounds/GameSounds.h"

#include "game/match/GameController.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"

namespace {

void BuildBoot() {
    engine::GameObject* controller = engine::GameObject::Create("GameController");
    controller->AddComponent<GameController>()->mainMenuSceneName = "Main";
    AddServicesObject();
}

void BuildMain() {
    ProgressionObjects progression = AddProgressionObjects();
    BuildAudioManagerObject(StoredSoundSwitches());
    AddMatchObjects(progression);
}

} // namespace

void RegisterScenes() {
    engine::SceneManager::RegisterScene("Boot", BuildBoot);
    engine::SceneManager::RegisterScene("Main", BuildMain);
    RegisterRenderTestScene();
    RegisterGalleryScenes();
    RegisterUiSampleScene();
}
