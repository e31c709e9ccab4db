/*
 * Runs the engine headless for one test and feeds it input between ticks. The constructor resets
 * the engine's global state before it opens the store and registers the physics world. Input
 * helpers queue the down event at once and park the matching up event in releases, which Step
 * queues after its next tick, so a press has no effect until a Step runs.
 */
#include "tests/support/TestWorld.h"

#include "content/Scenes.h"
#include "engine/core/App.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/StoredSettings.h"
#include "engine/core/Time.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>

using engine::Input;

TestWorld::TestWorld(std::uint64_t seed, const engine::PhysicsSettings& physics) {
    std::string pattern = (std::filesystem::temp_directory_path() / "floppy-test-XXXXXX").string();
    if (char* made = mkdtemp(pattern.data())) {
        folder = made;
    }
    engine::Log::SetQuiet(std::getenv("FLOPPY_TEST_LOG") == nullptr);
    engine::App::Reset();
    engine::App::SetHeadless(true);
    engine::Screen::Reset();
    engine::Random::InitState(seed);
    engine::StoredSettings::Open(settingsPath());
    physicsWorld = std::make_unique<engine::PhysicsWorld>(physics);
    engine::App::AddSubsystem(physicsWorld.get());
}

TestWorld::~TestWorld() {
    engine::App::Reset();
    // After the objects, so that their colliders leave the world before it goes.
    physicsWorld.reset();
    // The store's file lies in the folder, so it is closed before the folder is deleted.
    engine::StoredSettings::Close();
    std::error_code error;
    if (!folder.empty()) {
        std::filesystem::remove_all(folder, error);
    }
}

void TestWorld::LoadGameScene(const std::string& name) {
    RegisterScenes();
    engine::SceneManager::LoadScene(name);
}

void TestWorld::Step(int frames) {
    for (int i = 0; i < frames; ++i) {
        // Taking the list before the tick makes a release added during that tick wait for the next
        // one. After Click, Step(2) ticks with the button down, queues the up event, then ticks
        // again to deliver it.
        std::vector<std::function<void()>> due;
        due.swap(releases);
        engine::App::Tick(engine::Time::FIXED_DELTA_TIME);
        for (auto& release : due) {
            release();
        }
    }
}

void TestWorld::StepSeconds(float seconds) {
    // Rounds up to whole frames; the 1e-4 absorbs float error, so 0.5 s coming out as 30.00001
    // frames still gives 30, not 31.
    Step(static_cast<int>(std::ceil(seconds / engine::Time::FIXED_DELTA_TIME - 1e-4f)));
}

bool TestWorld::StepUntil(const std::function<bool()>& condition, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        Step();
        if (condition()) {
            return true;
        }
    }
    return false;
}

void TestWorld::PressKey(engine::Key key) {
    Input::QueueKey(key, true);
    releases.push_back([key] { Input::QueueKey(key, false); });
}

void TestWorld::Click(engine::Vector2 pixel) {
    Input::QueueMouseButton(0, true, pixel);
    releases.push_back([pixel] { Input::QueueMouseButton(0, false, pixel); });
}

void TestWorld::Touch(engine::Vector2 pixel, int fingerId) {
    Input::QueueTouch(fingerId, engine::TouchPhase::Began, pixel);
    releases.push_back([pixel, fingerId] { Input::QueueTouch(fingerId, engine::TouchPhase::Ended, pixel); });
}

void TestWorld::TapLeft() {
    Click({engine::Screen::width() * 0.25f, engine::Screen::height() * 0.5f});
}

void TestWorld::TapRight() {
    Click({engine::Screen::width() * 0.75f, engine::Screen::height() * 0.5f});
}

void TestWorld::ReopenStore() {
    engine::StoredSettings::Close();
    engine::StoredSettings::Open(settingsPath());
}
