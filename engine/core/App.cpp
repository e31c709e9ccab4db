/*
 * Drives the game one frame at a time: Tick hands control in a fixed order to the subsystems, the
 * World and the scene loader, after Time::BeginFrame has taken in the frame's time. Subsystems are
 * held as plain pointers and called in the order they were added. Quit only sets a flag; Tick does
 * not read it, so the code that calls Tick has to check quitRequested.
 */
#include "engine/core/App.h"
#include "engine/core/AppFocus.h"
#include "engine/core/DebugDraw.h"
#include "engine/core/Input.h"
#include "engine/core/Profile.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Subsystem.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

#include <algorithm>
#include <vector>

namespace engine {

namespace {

struct AppState {
    std::vector<Subsystem*> subsystems;
    double accumulator = 0.0;
    bool quit = false;
    bool headless = true;
    bool dev = false;
};

AppState state;

template <class Fn> void ForEachSubsystem(Fn fn) {
    // Walks a copy, since a callback that adds or removes a subsystem would otherwise invalidate
    // the loop; the change counts from the next pass.
    std::vector<Subsystem*> list = state.subsystems;
    for (Subsystem* s : list) {
        fn(s);
    }
}

} // namespace

void App::Tick(float frameTime) {
    World& world = World::Get();
    world.inFrame = true;
    Time::BeginFrame(frameTime);
    {
        PROFILE_SCOPE("input");
        ForEachSubsystem([](Subsystem* s) { s->BeginFrame(); });
        Input::BeginFrame();
    }
    world.RunPendingStarts();
    {
        PROFILE_SCOPE("fixed steps");
        // A small tolerance keeps a frame of exactly 1/60 s from losing its step to rounding.
        state.accumulator += Time::deltaTime();
        const double step = Time::FIXED_DELTA_TIME;
        // With a step of 1/60 s, a frame of 1/30 s runs two steps, and one of 1/120 s leaves its
        // time for the next frame.
        while (state.accumulator >= step - 1e-6) {
            state.accumulator -= step;
            Time::AdvanceFixed();
            world.RunFixedUpdate();
            ForEachSubsystem([](Subsystem* s) { s->FixedStep(Time::FIXED_DELTA_TIME); });
        }
        // A step taken within the tolerance leaves a tiny negative rest, which is dropped here.
        state.accumulator = std::max(0.0, state.accumulator);
    }
    {
        PROFILE_SCOPE("update");
        // Run again so that objects created in the fixed steps get their Start before their first
        // Update.
        world.RunPendingStarts();
        world.RunUpdate();
    }
    {
        PROFILE_SCOPE("routines");
        world.RunRoutines(false);
    }
    {
        PROFILE_SCOPE("late update");
        world.RunLateUpdate();
        ForEachSubsystem([](Subsystem* s) { s->AfterLateUpdate(); });
    }
    {
        PROFILE_SCOPE("draw");
        ForEachSubsystem([](Subsystem* s) { s->Draw(); });
        DebugDraw::Clear();
    }
    world.RunRoutines(true);
    world.FreeDestroyed();
    world.inFrame = false;
    // The load waits until the frame is marked over and the destroyed objects are freed.
    SceneManager::ProcessPendingLoad();
    ForEachSubsystem([](Subsystem* s) { s->EndFrame(); });
}

void App::AddSubsystem(Subsystem* subsystem) {
    if (subsystem &&
        std::find(state.subsystems.begin(), state.subsystems.end(), subsystem) == state.subsystems.end()) {
        state.subsystems.push_back(subsystem);
    }
}

void App::RemoveSubsystem(Subsystem* subsystem) {
    std::erase(state.subsystems, subsystem);
}

void App::Quit() {
    state.quit = true;
}
bool App::quitRequested() {
    return state.quit;
}
bool App::headless() {
    return state.headless;
}
void App::SetHeadless(bool headless) {
    state.headless = headless;
}
bool App::devMode() {
    return state.dev;
}
void App::SetDevMode(bool dev) {
    state.dev = dev;
}

// The headless and developer flags keep their values.
void App::Reset() {
    World::Get().DestroyAll(true);
    AppFocus::Reset();
    SceneManager::Reset();
    Input::Reset();
    Time::Reset();
    state.accumulator = 0.0;
    state.quit = false;
}

} // namespace engine
