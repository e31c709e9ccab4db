/*
 * Collects input events as they arrive and turns them into a snapshot that the getters read for
 * one frame. The Queue functions only append to the queue in the single shared state; BeginFrame
 * clears last frame's one-frame flags and then replays the queue in arrival order through the
 * Apply overloads. An event queued after BeginFrame therefore stays invisible until the next
 * BeginFrame. No lock guards the state, so queueing, BeginFrame and the getters belong on one
 * thread.
 */
#include "engine/core/Input.h"

#include <algorithm>
#include <array>
#include <variant>

namespace engine {

namespace {

struct KeyEvent {
    Key key;
    bool down;
};
struct MouseButtonEvent {
    int button;
    bool down;
    Vector2 position;
};
struct MouseMoveEvent {
    Vector2 position;
};
struct TouchEvent {
    int fingerId;
    TouchPhase phase;
    Vector2 position;
};
struct TextEvent {
    std::string text;
};
struct GamepadButtonEvent {
    GamepadButton button;
    bool down;
};
struct GamepadStickEvent {
    float x;
};
using InputEvent = std::variant<KeyEvent, MouseButtonEvent, MouseMoveEvent, TouchEvent, TextEvent,
                                GamepadButtonEvent, GamepadStickEvent>;

// Two thresholds keep a stick resting near one of them from pressing and releasing over and over.
constexpr float STICK_PRESS = 0.5f;
constexpr float STICK_RELEASE = 1.0f / 3.0f;

constexpr int MOUSE_BUTTONS = 3;

// The held arrays last until a release event; the down and up flags record changes and last one
// frame. The pointer fields merge mouse button 0 and the first touch.
struct State {
    std::vector<InputEvent> queue;
    std::array<bool, KEY_COUNT> held{};
    std::array<bool, KEY_COUNT> down{};
    std::array<bool, KEY_COUNT> up{};
    std::array<bool, MOUSE_BUTTONS> mouseHeld{};
    std::array<bool, MOUSE_BUTTONS> mouseDown{};
    std::array<bool, MOUSE_BUTTONS> mouseUp{};
    Vector2 mouse;
    std::vector<Touch> touches;
    bool pointerDown = false;
    bool pointerUp = false;
    Vector2 pointer;
    std::string text;
    std::array<bool, GAMEPAD_BUTTON_COUNT> padHeld{};
    std::array<bool, GAMEPAD_BUTTON_COUNT> padDown{};
};

State state;

// Clamping makes any value a valid array index: 600 lands in slot 511 and -1 in slot 0.
int Index(Key key) {
    return std::clamp(static_cast<int>(key), 0, KEY_COUNT - 1);
}

// Flags are set only on a change, so a repeated down event for a held key gives no second press. A
// press and release in the same batch leave both down and up set and held false.
void Apply(const KeyEvent& e) {
    int i = Index(e.key);
    if (e.down && !state.held[i]) {
        state.down[i] = true;
    }
    if (!e.down && state.held[i]) {
        state.up[i] = true;
    }
    state.held[i] = e.down;
}

void Apply(const MouseButtonEvent& e) {
    // An event for another button is dropped whole, its position included.
    if (e.button < 0 || e.button >= MOUSE_BUTTONS) {
        return;
    }
    state.mouse = e.position;
    if (e.down && !state.mouseHeld[e.button]) {
        state.mouseDown[e.button] = true;
        // The mouse drives the pointer only while no touch is listed. A touch that has ended stays
        // listed until the next BeginFrame, so it still blocks the mouse for the rest of that
        // frame.
        if (e.button == 0 && state.touches.empty()) {
            state.pointerDown = true;
            state.pointer = e.position;
        }
    }
    if (!e.down && state.mouseHeld[e.button]) {
        state.mouseUp[e.button] = true;
        if (e.button == 0 && state.touches.empty()) {
            state.pointerUp = true;
            state.pointer = e.position;
        }
    }
    state.mouseHeld[e.button] = e.down;
}

void Apply(const MouseMoveEvent& e) {
    state.mouse = e.position;
    if (state.touches.empty()) {
        state.pointer = e.position;
    }
}

void Apply(const TouchEvent& e) {
    auto found = std::find_if(state.touches.begin(), state.touches.end(),
                              [&](const Touch& t) { return t.fingerId == e.fingerId; });
    // Worked out before the push_back below, after which the list is no longer empty and `found`
    // may dangle. The first touch in the list is the primary one.
    bool primary = state.touches.empty() || (found != state.touches.end() && found == state.touches.begin());
    if (e.phase == TouchPhase::Began) {
        if (found == state.touches.end()) {
            state.touches.push_back({e.fingerId, e.position, TouchPhase::Began});
        }
        if (primary) {
            state.pointerDown = true;
            state.pointer = e.position;
        }
        return;
    }
    // Moves and ends for a finger with no recorded start are ignored.
    if (found == state.touches.end()) {
        return;
    }
    found->position = e.position;
    // A touch that begins and moves within one frame keeps the phase Began, so readers still see
    // its start. An end or cancel does replace Began.
    if (found->phase != TouchPhase::Began || e.phase != TouchPhase::Moved) {
        found->phase = e.phase;
    }
    if (primary) {
        state.pointer = e.position;
        if (e.phase == TouchPhase::Ended || e.phase == TouchPhase::Canceled) {
            state.pointerUp = true;
        }
    }
}

void Apply(const TextEvent& e) {
    state.text += e.text;
}

int Index(GamepadButton button) {
    return std::clamp(static_cast<int>(button), 0, GAMEPAD_BUTTON_COUNT - 1);
}

void Apply(const GamepadButtonEvent& e) {
    int i = Index(e.button);
    if (e.down && !state.padHeld[i]) {
        state.padDown[i] = true;
    }
    state.padHeld[i] = e.down;
}

// The stick is translated into button events, so it gets the same press flags as a real button.
// From rest, x = 0.4 does not press StickRight (needs more than 0.5); once pressed at 0.6, it
// stays pressed at 0.4 and lets go at 0.3.
void Apply(const GamepadStickEvent& e) {
    bool left = state.padHeld[Index(GamepadButton::StickLeft)];
    bool right = state.padHeld[Index(GamepadButton::StickRight)];
    Apply(GamepadButtonEvent{GamepadButton::StickLeft, left ? e.x < -STICK_RELEASE : e.x < -STICK_PRESS});
    Apply(GamepadButtonEvent{GamepadButton::StickRight, right ? e.x > STICK_RELEASE : e.x > STICK_PRESS});
}

} // namespace

bool Input::GetKeyDown(Key key) {
    return state.down[Index(key)];
}
bool Input::GetKey(Key key) {
    // Including the down flag lets a key tapped and released within one frame's events still read
    // as held for that frame.
    return state.held[Index(key)] || state.down[Index(key)];
}
bool Input::GetKeyUp(Key key) {
    return state.up[Index(key)];
}

bool Input::GetMouseButtonDown(int button) {
    return button >= 0 && button < MOUSE_BUTTONS && state.mouseDown[button];
}
bool Input::GetMouseButton(int button) {
    return button >= 0 && button < MOUSE_BUTTONS && state.mouseHeld[button];
}
bool Input::GetMouseButtonUp(int button) {
    return button >= 0 && button < MOUSE_BUTTONS && state.mouseUp[button];
}
Vector2 Input::mousePosition() {
    return state.mouse;
}

int Input::touchCount() {
    return static_cast<int>(state.touches.size());
}

// An index out of range returns a default Touch, whose finger 0 and phase Began look like a real
// one, so check touchCount first.
Touch Input::GetTouch(int index) {
    if (index < 0 || index >= touchCount()) {
        return {};
    }
    return state.touches[static_cast<std::size_t>(index)];
}

bool Input::PointerWentDown() {
    return state.pointerDown;
}
Vector2 Input::pointerPosition() {
    return state.pointer;
}
bool Input::PointerHeld() {
    // While touches are listed the first alone decides; an ended one reads as not held although it
    // is still in the list.
    if (!state.touches.empty()) {
        TouchPhase p = state.touches.front().phase;
        return p != TouchPhase::Ended && p != TouchPhase::Canceled;
    }
    return state.mouseHeld[0];
}
bool Input::PointerWentUp() {
    return state.pointerUp;
}

bool Input::GetGamepadButtonDown(GamepadButton button) {
    return state.padDown[Index(button)];
}
bool Input::GetGamepadButton(GamepadButton button) {
    return state.padHeld[Index(button)] || state.padDown[Index(button)];
}

bool Input::backPressed() {
    return GetKeyDown(Key::Escape) || GetKeyDown(Key::AcBack) || GetGamepadButtonDown(GamepadButton::B) ||
           GetGamepadButtonDown(GamepadButton::Back);
}
// The reference points into the shared state and its text is cleared by the next BeginFrame; copy
// it to keep it longer.
const std::string& Input::textInput() {
    return state.text;
}

void Input::QueueKey(Key key, bool down) {
    state.queue.emplace_back(KeyEvent{key, down});
}
void Input::QueueMouseButton(int button, bool down, Vector2 position) {
    state.queue.emplace_back(MouseButtonEvent{button, down, position});
}
void Input::QueueMouseMove(Vector2 position) {
    state.queue.emplace_back(MouseMoveEvent{position});
}
void Input::QueueTouch(int fingerId, TouchPhase phase, Vector2 position) {
    state.queue.emplace_back(TouchEvent{fingerId, phase, position});
}
void Input::QueueText(std::string text) {
    state.queue.emplace_back(TextEvent{std::move(text)});
}

void Input::QueueGamepadButton(GamepadButton button, bool down) {
    state.queue.emplace_back(GamepadButtonEvent{button, down});
}
void Input::QueueGamepadStickX(float x) {
    state.queue.emplace_back(GamepadStickEvent{x});
}

void Input::BeginFrame() {
    state.down.fill(false);
    state.padDown.fill(false);
    state.up.fill(false);
    state.mouseDown.fill(false);
    state.mouseUp.fill(false);
    state.pointerDown = false;
    state.pointerUp = false;
    state.text.clear();
    // Touches that ended last frame are gone; the others rest until they move.
    std::erase_if(state.touches, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    // This must come before the replay, so that this frame's events can overwrite the resting
    // phase. It also ends Began after one frame.
    for (Touch& t : state.touches) {
        t.phase = TouchPhase::Stationary;
    }
    std::vector<InputEvent> events;
    // The swap empties the shared queue first, so an event is applied once and the loop walks a
    // vector that nothing else appends to.
    events.swap(state.queue);
    for (const InputEvent& e : events) {
        std::visit([](const auto& event) { Apply(event); }, e);
    }
}

// Queued events are dropped along with the held state, and no up flags are raised for keys that
// were held.
void Input::Reset() {
    state = State{};
}

} // namespace engine
