/*
 * Keeps one focus flag and passes each real change on, first to the platform hook, then to the
 * subscribers.
 */
#include "engine/core/AppFocus.h"

#include "engine/core/Log.h"

namespace engine {

namespace {

struct FocusState {
    bool focused = true;
    Event<bool> changed;
    void (*hook)(bool) = nullptr;
};

FocusState& State() {
    static FocusState state;
    return state;
}

} // namespace

bool AppFocus::focused() {
    return State().focused;
}

void AppFocus::Set(bool focused) {
    FocusState& s = State();
    if (s.focused == focused) {
        return;
    }
    // Set before anyone is told, so a follower that asks focused() gets the new state.
    s.focused = focused;
    Log::Message(focused ? "focus: back" : "focus: lost");
    if (s.hook) {
        s.hook(focused);
    }
    s.changed.Invoke(focused);
}

Event<bool>& AppFocus::changed() {
    return State().changed;
}

void AppFocus::SetPlatformHook(void (*hook)(bool)) {
    State().hook = hook;
}

void AppFocus::Reset() {
    // A hook that was told of the loss must hear that focus is back; subscribers are just cleared.
    if (!State().focused && State().hook) {
        State().hook(true);
    }
    State().focused = true;
    State().changed.Clear();
}

} // namespace engine
