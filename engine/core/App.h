#pragma once

#include <cstdint>

namespace engine {

class Subsystem;

/// The frame loop. One Tick is one frame: input, fixed steps (FixedUpdate, physics, callbacks), Start,
/// Update, routines, LateUpdate, drawing, end-of-frame routines, freeing what was destroyed.
class App {
public:
    static void Tick(float frameTime);

    /// Adds a subsystem for the frame loop to drive; the caller keeps ownership.
    static void AddSubsystem(Subsystem* subsystem);
    static void RemoveSubsystem(Subsystem* subsystem);

    /// Asks the program to stop after the current frame.
    static void Quit();
    static bool quitRequested();
    /// Starts the game over in this process, as a player who quits and opens it again: every object goes
    /// (also those kept across loads), input and the clock start afresh, the quit request is dropped, and
    /// `scene` is loaded. Registered scenes and subsystems stay. Call between frames.
    static void Restart(const char* scene);

    /// Headless runs draw nothing and use a fixed frame time.
    static bool headless();
    static void SetHeadless(bool headless);
    /// Developer mode: ads complete at once, debug keys work.
    static bool devMode();
    static void SetDevMode(bool dev);

    /// Destroys every object, forgets scenes and input, and resets the clock (tests, shutdown). Subsystems
    /// stay added: whoever added one removes it.
    static void Reset();
};

} // namespace engine
