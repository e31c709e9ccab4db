#include "content/Scenes.h"
#include "content/ProgressionObjects.h"

#include "content/RenderTestScene.h"
#include "content/UiSampleScene.h"
#include "content/sounds/GameSounds.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"

namespace {

// Until the match controller takes this object over, it only moves on to the game scene.
class BootLoader : public engine::Component {
public:
    void Start() override { engine::SceneManager::LoadScene("Main"); }
};

void BuildBoot() {
    engine::GameObject* controller = engine::GameObject::Create("GameController");
    engine::DontDestroyOnLoad(controller);
    controller->AddComponent<BootLoader>();
    AddServicesObject();
}

void BuildMain() {
    AddProgressionObjects();
    BuildAudioManagerObject(StoredSoundSwitches());
}

} // namespace

void RegisterScenes() {
    engine::SceneManager::RegisterScene("Boot", BuildBoot);
    engine::SceneManager::RegisterScene("Main", BuildMain);
    RegisterRenderTestScene();
    RegisterUiSampleScene();
}
