#pragma once

#include "engine/core/Vector2.h"

#include <string>
#include <vector>

namespace engine {

/// Keys by position (scancode); the values are USB HID usage codes, as SDL numbers its scancodes.
enum class Key : int {
    A = 4,
    D = 7,
    F = 9,
    N = 17,
    R = 21,
    S = 22,
    W = 26,
    Num1 = 30,
    Num2 = 31,
    Num3 = 32,
    Return = 40,
    Escape = 41,
    Backspace = 42,
    Tab = 43,
    Space = 44,
    F1 = 58,
    F3 = 60,
    F11 = 68,
    Home = 74,
    Delete = 76,
    End = 77,
    Right = 79,
    Left = 80,
    Down = 81,
    Up = 82,
    LeftAlt = 226,
    RightAlt = 230,
    AcBack = 270,
};
inline constexpr int KEY_COUNT = 512;

/// A game controller's buttons, numbered as SDL numbers them, then the left stick pushed left or right
/// (past half way) as two more.
enum class GamepadButton : int {
    A = 0,
    B,
    X,
    Y,
    Back,
    Guide,
    Start,
    LeftStick,
    RightStick,
    LeftShoulder,
    RightShoulder,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    StickLeft = 21,
    StickRight,
};
inline constexpr int GAMEPAD_BUTTON_COUNT = 32;

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    /// In pixels of the game's frame, origin at the bottom left.
    Vector2 position;
    TouchPhase phase = TouchPhase::Began;
};

/// This frame's input. Events arrive through the Queue functions (from the window or from a test) and
/// become this frame's state at the start of the frame. Positions are in pixels of the game's portrait
/// frame with the origin at the bottom left.
class Input {
public:
    static bool GetKeyDown(Key key);
    static bool GetKey(Key key);
    static bool GetKeyUp(Key key);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    static Vector2 mousePosition();
    static int touchCount();
    static Touch GetTouch(int index);
    /// The primary pointer (the first touch, or mouse button 0) went down this frame.
    static bool PointerWentDown();
    /// Where the primary pointer is, or was last.
    static Vector2 pointerPosition();
    static bool PointerHeld();
    static bool PointerWentUp();
    /// Any attached pad's button went down this frame, or is held.
    static bool GetGamepadButtonDown(GamepadButton button);
    static bool GetGamepadButton(GamepadButton button);
    /// Escape, the phone's back key, or a pad's B or Back button went down this frame.
    static bool backPressed();
    /// Text typed this frame, UTF-8.
    static const std::string& textInput();

    static void QueueKey(Key key, bool down);
    static void QueueMouseButton(int button, bool down, Vector2 position);
    static void QueueMouseMove(Vector2 position);
    static void QueueTouch(int fingerId, TouchPhase phase, Vector2 position);
    static void QueueText(std::string text);
    static void QueueGamepadButton(GamepadButton button, bool down);
    /// The left stick's horizontal position, -1 (left) to 1 (right); it presses StickLeft or StickRight
    /// past half way and lets go again below a third.
    static void QueueGamepadStickX(float x);

    /// Turns the queued events into this frame's state. Called by the app at the start of a frame.
    static void BeginFrame();
    static void Reset();
};

} // namespace engine
