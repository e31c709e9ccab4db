/*
 * Feeds hand-built SDL controller events to the pad handler and reads the outcome from the input
 * state after a new frame has begun. One test takes buttons and the left stick through press and
 * release, the other plugs in a virtual joystick and counts the open pads. The input state is
 * shared by the whole process, so the first test resets it before each case and again at its end.
 */
#include "engine/platform/Gamepads.h"

#include "engine/core/Input.h"

#include <SDL.h>
#include <gtest/gtest.h>

using engine::GamepadButton;
using engine::Input;

namespace {

// SDL carries the press both in the event's type and in its state, so the two are set to agree.
// The other fields, such as the pad's id, stay zero.
SDL_Event Button(Uint8 button, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.button = button;
    e.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
    return e;
}

// An axis runs from -32768 to 32767 with 0 at rest, so 20000 is about 61 percent of the way to the
// right.
SDL_Event Axis(Uint8 axis, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = axis;
    e.caxis.value = value;
    return e;
}

} // namespace

TEST(Gamepads, ControllerEventsBecomeThePadButtonsOfTheFrame) {
    struct Case {
        const char* what;
        SDL_Event event;
        GamepadButton button;
        bool back;
    };
    const Case cases[] = {
        {"A", Button(SDL_CONTROLLER_BUTTON_A, true), GamepadButton::A, false},
        {"B", Button(SDL_CONTROLLER_BUTTON_B, true), GamepadButton::B, true},
        {"X", Button(SDL_CONTROLLER_BUTTON_X, true), GamepadButton::X, false},
        {"Back", Button(SDL_CONTROLLER_BUTTON_BACK, true), GamepadButton::Back, true},
        {"Start", Button(SDL_CONTROLLER_BUTTON_START, true), GamepadButton::Start, false},
        {"left shoulder", Button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, true), GamepadButton::LeftShoulder,
         false},
        {"right shoulder", Button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, true), GamepadButton::RightShoulder,
         false},
        {"pad left", Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true), GamepadButton::DpadLeft, false},
        {"pad right", Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true), GamepadButton::DpadRight, false},
        {"stick left", Axis(SDL_CONTROLLER_AXIS_LEFTX, -30000), GamepadButton::StickLeft, false},
        {"stick right", Axis(SDL_CONTROLLER_AXIS_LEFTX, 20000), GamepadButton::StickRight, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Input::Reset();
        EXPECT_TRUE(engine::Gamepads::HandleEvent(&c.event));
        Input::BeginFrame();
        EXPECT_TRUE(Input::GetGamepadButtonDown(c.button));
        EXPECT_EQ(Input::backPressed(), c.back);
        // SDL has no release event for an axis, so a stick is let go by a second motion event with
        // the value 0, while a button gets its up event.
        SDL_Event up = c.event.type == SDL_CONTROLLERAXISMOTION ? Axis(c.event.caxis.axis, 0)
                                                                : Button(c.event.cbutton.button, false);
        engine::Gamepads::HandleEvent(&up);
        Input::BeginFrame();
        EXPECT_FALSE(Input::GetGamepadButton(c.button));
    }
    // The right stick and the triggers jump nothing; other events are not the pads' business.
    Input::Reset();
    SDL_Event rightStick = Axis(SDL_CONTROLLER_AXIS_RIGHTX, 32000);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    EXPECT_TRUE(engine::Gamepads::HandleEvent(&rightStick));
    EXPECT_FALSE(engine::Gamepads::HandleEvent(&key));
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetGamepadButton(GamepadButton::StickRight));
    Input::Reset();
}

TEST(Gamepads, APadPluggedInIsOpenedAndUnpluggedIsClosed) {
    ASSERT_TRUE(engine::Gamepads::Start());
    // The virtual pad has 6 axes, 15 buttons and no hats. The call returns a device index, or a
    // negative number on failure.
    int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 0);
    ASSERT_GE(device, 0) << SDL_GetError();
    // SDL names a pad by its device index when it is added but by its instance id when it is
    // removed, so the id is fetched while the pad is still attached.
    SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(device);
    SDL_Event added{};
    added.type = SDL_CONTROLLERDEVICEADDED;
    added.cdevice.which = device;
    engine::Gamepads::HandleEvent(&added);
    engine::Gamepads::HandleEvent(&added);
    EXPECT_EQ(engine::Gamepads::count(), 1) << "the same pad reported twice is opened once";

    SDL_Event removed{};
    removed.type = SDL_CONTROLLERDEVICEREMOVED;
    removed.cdevice.which = id;
    engine::Gamepads::HandleEvent(&removed);
    EXPECT_EQ(engine::Gamepads::count(), 0);
    SDL_JoystickDetachVirtual(device);
    engine::Gamepads::Stop();
}
