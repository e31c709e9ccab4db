/*
 * Keeps a list of open SDL game controllers and passes their input on to the engine's input queue.
 * Start brings up SDL's subsystem and opens the pads present; after that, device events fed to
 * HandleEvent add and remove entries. Rumble and the count work on the same list, and Stop empties
 * it before shutting the subsystem down.
 */
#include "engine/platform/Gamepads.h"

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/platform/SdlLibrary.h"

#include <SDL.h>

#include <algorithm>
#include <vector>

namespace engine {

namespace {

// The list holds one SDL reference for each pad in it, given back by the one close in Close or
// Stop.
struct PadState {
    bool started = false;
    std::vector<SDL_GameController*> pads;
};

PadState& State() {
    static PadState state;
    return state;
}

// Takes a device index, which is SDL's current numbering of attached joysticks, not the lasting
// instance id that Close takes. Joysticks SDL has no controller mapping for are passed over.
void Open(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) {
        return;
    }
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    if (!pad) {
        Log::Warning(std::string("gamepad: cannot open a pad (") + SDL_GetError() + ")");
        return;
    }
    auto& pads = State().pads;
    // SDL returns the same pointer for a pad that is already open and counts one more reference,
    // so closing it here drops only the extra one.
    if (std::find(pads.begin(), pads.end(), pad) != pads.end()) {
        SDL_GameControllerClose(pad);
        return;
    }
    pads.push_back(pad);
    const char* name = SDL_GameControllerName(pad);
    Log::Message(std::string("gamepad: ") + (name ? name : "a pad") + " attached");
}

// An id that matches no open pad, such as that of a plain joystick, changes nothing.
void Close(SDL_JoystickID id) {
    auto& pads = State().pads;
    for (auto it = pads.begin(); it != pads.end(); ++it) {
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(*it)) == id) {
            Log::Message("gamepad: a pad was removed");
            SDL_GameControllerClose(*it);
            pads.erase(it);
            // The erase has made the iterator invalid, so the loop must not go on.
            return;
        }
    }
}

} // namespace

// A second call returns true without starting again, which keeps the subsystem's start paired with
// the single quit in Stop.
bool Gamepads::Start() {
    if (State().started) {
        return true;
    }
    if (!SdlLibrary().Available()) {
        Log::Warning("gamepad: no game controller support (" + SdlLibrary().error() + "); pads are ignored");
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Log::Warning(std::string("gamepad: no game controller support (") + SDL_GetError() +
                     "); pads are ignored");
        return false;
    }
    State().started = true;
    // Pads already attached arrive as "added" events too; opening them twice is avoided in Open.
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        Open(i);
    }
    return true;
}

void Gamepads::Stop() {
    // Pads are closed while the subsystem still runs; after it quits their pointers would no
    // longer be valid.
    for (SDL_GameController* pad : State().pads) {
        SDL_GameControllerClose(pad);
    }
    State().pads.clear();
    if (State().started) {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        State().started = false;
    }
}

bool Gamepads::HandleEvent(const void* raw) {
    const SDL_Event& e = *static_cast<const SDL_Event*>(raw);
    switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
        // For an added device `which` is the device index; for a removed one it is the instance
        // id.
        Open(e.cdevice.which);
        return true;
    case SDL_CONTROLLERDEVICEREMOVED:
        Close(e.cdevice.which);
        return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        // Buttons from MISC1 on (paddles, touchpad) are dropped. The rest are cast by number, so
        // GamepadButton must keep SDL's order.
        if (e.cbutton.button < SDL_CONTROLLER_BUTTON_MISC1) {
            Input::QueueGamepadButton(static_cast<GamepadButton>(e.cbutton.button),
                                      e.type == SDL_CONTROLLERBUTTONDOWN);
        }
        return true;
    case SDL_CONTROLLERAXISMOTION:
        if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
            // The axis runs from -32768 to 32767, so full left divides to slightly below -1 and
            // the clamp brings it back.
            Input::QueueGamepadStickX(std::clamp(e.caxis.value / 32767.0f, -1.0f, 1.0f));
        }
        return true;
    default:
        return false;
    }
}

int Gamepads::count() {
    return static_cast<int>(State().pads.size());
}

bool Gamepads::Rumble(float strength, int milliseconds) {
    // Strength is clamped before scaling, so the value fits 16 bits: 0.5 gives 32767, and 2 gives
    // 65535.
    auto level = static_cast<Uint16>(std::clamp(strength, 0.0f, 1.0f) * 0xffff);
    bool rumbled = false;
    for (SDL_GameController* pad : State().pads) {
        // The |= runs the call for each pad even after one has succeeded; a short-circuiting ||
        // would stop at the first.
        rumbled |=
            SDL_GameControllerRumble(pad, level, level, static_cast<Uint32>(std::max(0, milliseconds))) == 0;
    }
    return rumbled;
}

} // namespace engine
