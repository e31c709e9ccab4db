#pragma once

namespace engine {

/// A part of the platform layer that the frame loop drives: the window, physics, drawing, sound.
/// Hooks run in the order the subsystems were added.
class Subsystem {
public:
    virtual ~Subsystem() = default;
    /// Before input is read: the window turns its events into queued input here.
    virtual void BeginFrame() {}
    /// After every component's FixedUpdate, once per fixed step.
    virtual void FixedStep(float dt) { (void)dt; }
    /// After LateUpdate, before drawing.
    virtual void AfterLateUpdate() {}
    virtual void Draw() {}
    /// After the end-of-frame routines and the freeing of destroyed objects.
    virtual void EndFrame() {}
};

} // namespace engine
