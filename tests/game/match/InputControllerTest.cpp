/*
 * Feeds taps, touches, keys and gamepad signals into a small match and judges the outcome mostly
 * from the physics, by which body was pushed and which way. A fresh world is wrapped in the
 * fixture, which leaves a match in play with its ragdoll awake; the test then queues its input,
 * steps the world and reads the velocities back. Input has to be queued before the step that
 * should see it. The last test reads the stick's press signal from the input layer instead of the
 * bodies.
 */
#include "game/match/GameplayManager.h"
#include "game/match/InputController.h"
#include "game/match/Player.h"
#include "tests/support/MatchTesting.h"
#include "tests/support/TestWorld.h"

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Screen.h"
#include "engine/physics/Rigidbody.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using engine::Key;
using namespace MatchTesting;

namespace {

// The direction a test expects or has seen; None means neither body passed its speed threshold.
enum class Jump { None, Left, Right };

// A bare match with the user's input, its ragdoll awake, in play unless told otherwise.
struct InputMatch {
    // The bare match comes first because waking the ragdoll and starting play both need its
    // objects. One frame then passes before the caller can queue any input. A test that wants
    // another state, such as the countdown, changes it after this constructor.
    explicit InputMatch(TestWorld& world) : bare(BuildBareMatch(world)) {
        engine::GameObject::Create("InputController")->AddComponent<InputController>();
        WakeRagdoll(world, *bare.player);
        bare.match->gameplayStarted = true;
        world.Step();
    }

    // A left jump pushes the body root to the left, a right one the head to the right.
    Jump Seen() const {
        // The two directions push different bodies, so each is looked up on its own body. The
        // margin of 0.5 keeps small drift from counting as a jump. Left is tested first and is the
        // answer if both bodies pass.
        if (LeftBody(*bare.player)->velocity().x < -0.5f) {
            return Jump::Left;
        }
        if (RightBody(*bare.player)->velocity().x > 0.5f) {
            return Jump::Right;
        }
        return Jump::None;
    }

    // Public so that tests can reach the player for exact velocities and the match for its state.
    BareMatch bare;
};

// Turns the result into text, so that a failed comparison prints a word instead of an enum number.
const char* Name(Jump jump) {
    switch (jump) {
    case Jump::Left:
        return "left";
    case Jump::Right:
        return "right";
    case Jump::None:
        // None leaves the switch and shares the final return, which also gives a value outside the
        // enum a defined answer.
        break;
    }
    return "none";
}

} // namespace

TEST(InputController, TapsAndKeysGiveAtMostOneJumpAFrame) {
    // Half the width is the dividing line for taps, and the cases sit one pixel to each side of it
    // and exactly on it. The height plays no part in what is expected.
    const float half = engine::Screen::width() / 2.0f;
    const float middle = engine::Screen::height() / 2.0f;
    struct Case {
        const char* what;
        std::function<void(TestWorld&)> input;
        Jump expected;
    };
    // The mixed cases fix the priority: when a left and a right signal arrive in the same frame,
    // the jump goes left, whether the right one is a tap or an arrow key.
    const Case cases[] = {
        {"tap on the left half",
         [&](TestWorld& w) {
             w.Click({half - 1.0f, middle});
         },
         Jump::Left},
        {"tap on the right half",
         [&](TestWorld& w) {
             w.Click({half + 1.0f, middle});
         },
         Jump::Right},
        {"tap at exactly half the width",
         [&](TestWorld& w) {
             // The boundary itself belongs to the right half, so a left tap needs an x strictly
             // below half.
             w.Click({half, middle});
         },
         Jump::Right},
        {"touch on the left half",
         [&](TestWorld& w) {
             w.Touch({10.0f, middle});
         },
         Jump::Left},
        {"tap right with the left arrow",
         [&](TestWorld& w) {
             w.Click({half + 100.0f, middle});
             w.PressKey(Key::Left);
         },
         Jump::Left},
        {"tap right with the A key",
         [&](TestWorld& w) {
             w.Click({half + 100.0f, middle});
             w.PressKey(Key::A);
         },
         Jump::Left},
        {"left and right arrows together",
         [&](TestWorld& w) {
             w.PressKey(Key::Left);
             w.PressKey(Key::Right);
         },
         Jump::Left},
        {"the A key", [&](TestWorld& w) { w.PressKey(Key::A); }, Jump::Left},
        {"the D key", [&](TestWorld& w) { w.PressKey(Key::D); }, Jump::Right},
        {"the right arrow", [&](TestWorld& w) { w.PressKey(Key::Right); }, Jump::Right},
        {"another key", [&](TestWorld& w) { w.PressKey(Key::Space); }, Jump::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new world for each case keeps velocities and pressed keys from leaking into the next
        // one.
        TestWorld world;
        InputMatch game(world);
        c.input(world);
        world.Step(2);
        EXPECT_STREQ(Name(game.Seen()), Name(c.expected));
    }
}

TEST(InputController, TwoTapsInOneFrameAreOneJump) {
    TestWorld world;
    InputMatch game(world);
    // Both touches lie in the left half and differ in their last argument, 0 and 1, so they count
    // as two fingers. If each gave a jump, the impulse below would come out as -11 instead of
    // -5.5.
    world.Touch({10.0f, 100.0f}, 0);
    world.Touch({20.0f, 100.0f}, 1);
    world.Step(2);
    // One left jump: the root took one impulse of 1.1 x the sideways force.
    EXPECT_NEAR(LeftBody(*game.bare.player)->velocity().x * FREE_LEFT_MASS, -5.5f, 0.01f);
}

TEST(InputController, NothingJumpsOutsideARunningMatch) {
    struct Case {
        const char* when;
        std::function<void(GameplayManager&)> state;
    };
    // Each case changes one thing in a match that would otherwise accept jumps, so each condition
    // has to block the input by itself.
    const Case cases[] = {
        {"during the countdown", [](GameplayManager& m) { m.gameplayStarted = false; }},
        {"after the end", [](GameplayManager& m) { m.gameFinished = true; }},
        {"while paused", [](GameplayManager& m) { m.PauseGame(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        TestWorld world;
        InputMatch game(world);
        // The state changes before the input is queued, so no frame sees the input while play is
        // still open.
        c.state(*game.bare.match);
        // A left tap and a right key go in together, so the check covers both sources of input.
        world.TapLeft();
        world.PressKey(Key::D);
        world.Step(2);
        EXPECT_STREQ(Name(game.Seen()), "none");
    }
}

TEST(InputController, APadJumpsWithShouldersStickPadAndFaceButtonsAndStartPauses) {
    using engine::GamepadButton;
    struct Case {
        const char* what;
        std::function<void()> input;
        Jump expected;
        bool paused;
    };
    // Builds a table entry that queues the button only when the case runs. The button is captured
    // by value because the returned function outlives this call.
    auto press = [](GamepadButton button) {
        return [button] { engine::Input::QueueGamepadButton(button, true); };
    };
    auto stick = [](float x) { return [x] { engine::Input::QueueGamepadStickX(x); }; };
    // The stick needs to pass half way to count: -0.6 and 0.9 jump while 0.4 does nothing. Start
    // is the one entry that expects a pause, and it must not jump as well.
    const Case cases[] = {
        {"left shoulder", press(GamepadButton::LeftShoulder), Jump::Left, false},
        {"right shoulder", press(GamepadButton::RightShoulder), Jump::Right, false},
        {"pad left", press(GamepadButton::DpadLeft), Jump::Left, false},
        {"pad right", press(GamepadButton::DpadRight), Jump::Right, false},
        {"X", press(GamepadButton::X), Jump::Left, false},
        {"A", press(GamepadButton::A), Jump::Right, false},
        {"stick past half way left", stick(-0.6f), Jump::Left, false},
        {"stick past half way right", stick(0.9f), Jump::Right, false},
        {"stick a little right", stick(0.4f), Jump::None, false},
        {"B, the back key", press(GamepadButton::B), Jump::None, false},
        {"Start", press(GamepadButton::Start), Jump::None, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestWorld world;
        InputMatch game(world);
        c.input();
        world.Step(2);
        EXPECT_STREQ(Name(game.Seen()), Name(c.expected));
        // Checked for every entry, so a jump button that also paused the match would fail here.
        EXPECT_EQ(game.bare.match->GetGamePaused(), c.paused);
    }
}

TEST(InputController, TheStickJumpsOncePerPushAndAgainOnlyAfterComingBack) {
    TestWorld world;
    InputMatch game(world);
    // Counts presses of the virtual stick button, not movements of the body.
    int jumps = 0;
    for (float x : {0.6f, 0.9f, 0.4f, 0.8f, 0.2f, 0.7f}) {
        engine::Input::QueueGamepadStickX(x);
        // One frame for each stick value, because a press is reported only in the frame in which
        // it begins.
        world.Step();
        if (engine::Input::GetGamepadButtonDown(engine::GamepadButton::StickRight)) {
            ++jumps;
        }
    }
    // Held past half way, eased to 0.4 (still held), pushed again, let go below a third, pushed again.
    EXPECT_EQ(jumps, 2);
}
