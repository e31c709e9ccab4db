/*
 * Maps scene names to the functions that build them, and lists the font styles and sizes worth
 * loading ahead of time. The boot builder makes the controller that is told which scene is the
 * main menu, and the main builder assembles progression, audio and match objects. The two font
 * lists have no entry in common, so nothing is asked for twice.
 */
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
    // This text has to match the name registered for BuildMain in RegisterScenes.
    controller->AddComponent<GameController>()->mainMenuSceneName = "Main";
    AddServicesObject();
}

void BuildMain() {
    // Built first because AddMatchObjects takes the result.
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

std::vector<std::pair<engine::FontStyle, int>> FirstFrameFonts(bool headless, int width, int height,
                                                               bool fullscreen) {
    using engine::FontStyle;
    // The countdown's world text, which headless runs lay out too.
    if (headless) {
        // Tested before the window, so a headless run gets this one font whatever its size or
        // fullscreen setting.
        return {{FontStyle::Title, 48}};
    }
    // The sizes below hold for this exact window only: 541x960, or 540x960 in fullscreen, gets an
    // empty list.
    if (fullscreen || width != 540 || height != 960) {
        return {};
    }
    // In the order the first frames ask for them.
    return {{FontStyle::Title, 48}, {FontStyle::Title, 64}, {FontStyle::Title, 33}, {FontStyle::Title, 36},
            {FontStyle::Title, 39}, {FontStyle::Body, 64},  {FontStyle::Body, 24},  {FontStyle::Title, 24},
            {FontStyle::Title, 21}, {FontStyle::Title, 45}, {FontStyle::Title, 66}, {FontStyle::Body, 27}};
}

std::vector<std::pair<engine::FontStyle, int>> LaterScreenFonts(bool headless, int width, int height,
                                                                bool fullscreen) {
    using engine::FontStyle;
    // Unlike FirstFrameFonts, a headless run gets nothing here.
    if (headless || fullscreen || width != 540 || height != 960) {
        return {};
    }
    // The largest first: they take longest to make.
    return {{FontStyle::Title, 144}, {FontStyle::Title, 96}, {FontStyle::Title, 90}, {FontStyle::Title, 60},
            {FontStyle::Title, 57},  {FontStyle::Title, 51}, {FontStyle::Title, 42}, {FontStyle::Title, 30},
            {FontStyle::Title, 27},  {FontStyle::Title, 26}, {FontStyle::Title, 23}, {FontStyle::Title, 20},
            {FontStyle::Title, 18},  {FontStyle::Body, 21},  {FontStyle::Body, 20},  {FontStyle::Body, 18},
            {FontStyle::Body, 17}};
}
