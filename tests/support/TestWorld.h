#pragma once

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Vector2.h"
#include "engine/physics/PhysicsWorld.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

/// A headless game for one test: its own temporary data folder and store, a seed, a fixed frame time of
/// 1/60 s, injected input and a capture of the log. Everything is torn down when it goes.
class TestWorld {
public:
    explicit TestWorld(std::uint64_t seed = 1, const engine::PhysicsSettings& physics = {});
    ~TestWorld();
    TestWorld(const TestWorld&) = delete;
    TestWorld& operator=(const TestWorld&) = delete;

    const std::string& dataDir() const { return folder; }
    std::string settingsPath() const { return folder + "/settings.sqlite"; }

    /// Registers the game's scenes and loads one ("Main" or "Boot").
    void LoadGameScene(const std::string& name);

    void Step(int frames = 1);
    void StepSeconds(float seconds);
    /// Steps until the condition holds (checked after each frame); false when maxFrames pass first.
    bool StepUntil(const std::function<bool()>& condition, int maxFrames = 600);

    /// The key goes down in the next frame and comes up in the one after.
    void PressKey(engine::Key key);
    void PressBack() { PressKey(engine::Key::Escape); }
    /// Mouse button 0 goes down at this pixel (origin bottom left) in the next frame, up in the one after.
    void Click(engine::Vector2 pixel);
    /// A one-finger tap at this pixel.
    void Touch(engine::Vector2 pixel, int fingerId = 0);
    void TapLeft();
    void TapRight();

    engine::LogCapture& log() { return capture; }
    /// The physics world every scene of this test runs in.
    engine::PhysicsWorld& physics() { return *physicsWorld; }

    /// Closes and reopens the store on the same file, as a restart of the game would.
    void ReopenStore();

private:
    std::string folder;
    engine::LogCapture capture;
    std::vector<std::function<void()>> releases;
    std::unique_ptr<engine::PhysicsWorld> physicsWorld;
};
