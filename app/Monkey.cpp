/*
 * Feeds the game random input and focus changes, and checks after each frame that the rules about
 * its screens, log and progress hold. BeforeFrame lets go of what was pressed last and queues new
 * input for the coming frame. AfterFrame must follow that frame; it reads the log first, because
 * the check of the diamonds needs the totals announced there. Broken rules are counted in one
 * place, and the final report turns the count into a status. The progress last seen is kept from
 * frame to frame and over a restart, so that each check has something to compare with.
 */
#include "app/Monkey.h"

#include "app/ScreenAutoplay.h"
#include "game/progression/GameStateManager.h"
#include "game/progression/StoredKeys.h"
#include "game/screens/BaseMenu.h"
#include "game/screens/MenuController.h"

#include "engine/core/AppFocus.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Screen.h"
#include "engine/core/StoredSettings.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <iostream>

namespace {

// The keys a player (or a cat on the keyboard) reaches for.
constexpr engine::Key KEYS[] = {engine::Key::A,     engine::Key::D,     engine::Key::Left,
                                engine::Key::Right, engine::Key::Space, engine::Key::Escape,
                                engine::Key::Return};
// BeforeFrame lets go only of what is in KEYS and in this list, so anything the monkey presses
// must come from them or it would stay down.
constexpr engine::GamepadButton PAD_BUTTONS[] = {engine::GamepadButton::A,
                                                 engine::GamepadButton::B,
                                                 engine::GamepadButton::X,
                                                 engine::GamepadButton::Y,
                                                 engine::GamepadButton::Back,
                                                 engine::GamepadButton::Start,
                                                 engine::GamepadButton::LeftShoulder,
                                                 engine::GamepadButton::RightShoulder,
                                                 engine::GamepadButton::DpadLeft,
                                                 engine::GamepadButton::DpadRight};
// After this many failures of one rule its further failures are counted but not printed.
constexpr int PRINTED_PER_INVARIANT = 5;

// Walks the tree depth first and skips an inactive object with everything under it. A button that
// cannot be pressed is left out, but its children are still searched.
void CollectButtons(engine::Transform* node, std::vector<engine::Transform*>& out) {
    if (!node || !node->gameObject()->activeInHierarchy()) {
        return;
    }
    if (auto* button = node->gameObject()->GetComponent<engine::Button>(); button && button->interactable()) {
        out.push_back(node);
    }
    for (engine::Transform* child : node->Children()) {
        CollectButtons(child, out);
    }
}

// The order of the lists is fixed, so an index means the same unlock in every frame as long as the
// lists keep their lengths. CheckProgress compares the flags index by index.
std::vector<bool> UnlockFlags(const GameStateManager& state) {
    std::vector<bool> flags;
    for (const auto* list : {&state.GetCharacterUnlockedStatuses(), &state.GetHoopUnlockedStatuses(),
                             &state.GetCharacterTourUnlockedStatuses(), &state.GetHoopTourUnlockedStatuses(),
                             &state.GetPetUnlockedStatuses()}) {
        flags.insert(flags.end(), list->begin(), list->end());
    }
    flags.push_back(state.GetFirstTimeTourFinished());
    return flags;
}

} // namespace

// A seed given on the command line also goes to the game's own random numbers; the xor makes the
// monkey start from another value. The same seed still gives the same sequence of choices.
Monkey::Monkey(double seconds, std::uint64_t seed) : seconds(seconds), random(seed ^ 0x6d6f6e6b6579ULL) {}

// Only presses: the release is queued by the next BeforeFrame, so the game sees the button down
// for a frame. The move goes first to bring the pointer to the spot before the press.
void Monkey::Tap(float x, float y) {
    engine::Vector2 pixel{x, y};
    engine::Input::QueueMouseMove(pixel);
    engine::Input::QueueMouseButton(0, true, pixel);
    pointerDown = true;
}

void Monkey::PressButtonOfTopScreen() {
    MenuController* menus = MenuController::instance;
    BaseMenu* top = menus ? menus->TopMenu() : nullptr;
    if (!top) {
        return;
    }
    std::vector<engine::Transform*> buttons;
    CollectButtons(top->transform(), buttons);
    // Without this check the remainder below would divide by zero.
    if (buttons.empty()) {
        return;
    }
    engine::Transform* pick = buttons[random() % buttons.size()];
    if (auto pixel = ScreenAutoplay::CentrePixel(*pick)) {
        Tap(pixel->x, pixel->y);
    }
}

void Monkey::BeforeFrame(double frameTime) {
    // Buttons and keys pressed last frame come up now.
    if (pointerDown) {
        // Released where the pointer is now, so a tap does not turn into a drag. Several taps in
        // one frantic frame share this one release.
        engine::Input::QueueMouseButton(0, false, engine::Input::pointerPosition());
        pointerDown = false;
    }
    for (engine::Key key : KEYS) {
        if (engine::Input::GetKey(key)) {
            engine::Input::QueueKey(key, false);
        }
    }
    for (engine::GamepadButton button : PAD_BUTTONS) {
        if (engine::Input::GetGamepadButton(button)) {
            engine::Input::QueueGamepadButton(button, false);
        }
    }

    double step = frameTime;
    // Counts the frame times handed in, not the clock on the wall, and goes on while the monkey is
    // away. A headless run therefore reaches its end after a fixed number of frames.
    elapsed += step;
    modeLeft -= step;
    // modeLeft starts at 0, so the first frame already draws a mode.
    if (modeLeft <= 0.0) {
        std::uniform_int_distribution<int> pick(0, 9);
        int roll = pick(random);
        // Of the ten rolls 0 to 3 give Buttons, 4 to 6 Human, 7 and 8 Frantic, and 9 Away.
        mode = roll < 4 ? Mode::Buttons : roll < 7 ? Mode::Human : roll < 9 ? Mode::Frantic : Mode::Away;
        modeLeft = std::uniform_real_distribution<double>(1.0, mode == Mode::Away ? 3.0 : 12.0)(random);
        if (mode == Mode::Away) {
            engine::AppFocus::Set(false);
            // Remembered so that the focus is given back when another mode follows; a second Away
            // in a row simply stays without it.
            awayNow = true;
        } else if (awayNow) {
            engine::AppFocus::Set(true);
            awayNow = false;
        }
    }
    // Returns only after the releases above, so nothing is held down while the game is out of
    // focus.
    if (mode == Mode::Away) {
        return;
    }
    nextAction -= step;
    int actions = 0;
    if (mode == Mode::Frantic) {
        // Zero to three actions in every frame, without regard to nextAction. That timer still
        // runs down meanwhile, so a calmer mode that follows may act at once.
        actions = static_cast<int>(random() % 4);
    } else if (nextAction <= 0.0) {
        actions = 1;
        nextAction = mode == Mode::Buttons ? std::uniform_real_distribution<double>(0.3, 1.5)(random)
                                           : std::uniform_real_distribution<double>(0.1, 0.8)(random);
    }
    float width = static_cast<float>(engine::Screen::width());
    float height = static_cast<float>(engine::Screen::height());
    for (int i = 0; i < actions; ++i) {
        // One roll picks the kind. In Buttons mode 80 of 100 press a button of the top screen, 15
        // a gamepad button and 5 move the stick. In the other modes 55 tap anywhere, 25 press a
        // key, and the last 20 are split the same way.
        int kind = static_cast<int>(random() % 100);
        if (mode == Mode::Buttons && kind < 80) {
            PressButtonOfTopScreen();
        } else if (kind < 55) {
            Tap(std::uniform_real_distribution<float>(0.0f, width)(random),
                std::uniform_real_distribution<float>(0.0f, height)(random));
        } else if (kind < 80) {
            engine::Key key = KEYS[random() % std::size(KEYS)];
            // The back key is pressed now and then, not as often as the jump keys.
            if (key == engine::Key::Escape && random() % 3 != 0) {
                key = engine::Key::D;
            }
            engine::Input::QueueKey(key, true);
        } else if (kind < 95) {
            engine::Input::QueueGamepadButton(PAD_BUTTONS[random() % std::size(PAD_BUTTONS)], true);
        } else {
            // Nothing here centres the stick again; it is left at this value until a later roll
            // moves it.
            engine::Input::QueueGamepadStickX(std::uniform_real_distribution<float>(-1.0f, 1.0f)(random));
        }
    }
}

// Failures are grouped by their full text, so a message that contains changing numbers gets its
// own count of printed lines for each variant. The total counts them all.
void Monkey::Fail(const std::string& invariant) {
    ++failures;
    if (++failuresByInvariant[invariant] <= PRINTED_PER_INVARIANT) {
        char time[32];
        std::snprintf(time, sizeof time, "%.2f", elapsed);
        std::cout << "monkey: " << invariant << " failed at t=" << time << std::endl;
    }
}

void Monkey::CheckScreens() {
    MenuController* menus = MenuController::instance;
    if (!menus) {
        return;
    }
    std::vector<const BaseMenu*> shown;
    for (const auto& ref : menus->currentMenus) {
        if (const BaseMenu* menu = ref.get()) {
            shown.push_back(menu);
        }
    }
    // A screen change happens inside one frame; an empty stack that lasts means nothing is shown.
    emptyStackFrames = shown.empty() ? emptyStackFrames + 1 : 0;
    // Testing for exactly 3 reports a lasting empty stack once, on its third frame, and not again
    // until a screen has been shown in between.
    if (emptyStackFrames == 3) {
        Fail("a full screen at the bottom of the screen stack");
    }
    for (std::size_t i = 0; i < shown.size(); ++i) {
        // The lowest screen must not be a popup and each one above it must be. The first breach
        // ends the loop, so one frame reports at most one, and the screens from there up are not
        // noted as visited.
        if (shown[i]->IsPopup() != (i > 0)) {
            Fail(i == 0 ? "a full screen at the bottom of the screen stack"
                        : "only popups above the full screen");
            break;
        }
        screensVisited.insert(MenuController::MenuTypeName(shown[i]->Type()));
    }
    for (const auto& ref : menus->menusList) {
        const BaseMenu* menu = ref.get();
        if (!menu || std::find(shown.begin(), shown.end(), menu) != shown.end()) {
            continue;
        }
        // A hidden screen's object is inactive, and nothing on it may go on running.
        bool running = menu->gameObject()->activeSelf();
        for (const engine::Component* component :
             menu->gameObject()->GetComponentsInChildren<engine::Component>(true)) {
            running = running || component->AnyRoutineRunning();
        }
        // An object still active and a routine still running count as the same failure, at most
        // once per screen and frame.
        if (running) {
            Fail(std::string("nothing running on the hidden screen ") +
                 MenuController::MenuTypeName(menu->Type()));
        }
    }
}

void Monkey::ReadLog() {
    static constexpr std::string_view DIAMONDS_ANNOUNCED =
        "analytics event: DiamondsChanged CurrentTotalDiamonds=";
    // Only totals announced in this frame may explain a change of the diamonds in it.
    announcedDiamonds.clear();
    const auto& entries = log.entries();
    for (; logSeen < entries.size(); ++logSeen) {
        const engine::LogEntry& entry = entries[logSeen];
        if (entry.level == engine::LogLevel::Error) {
            // The start of the error text is part of the rule's name, so different errors are
            // printed separately and a long one is cut at 120 characters.
            Fail("no unexpected error in the log (" + entry.text.substr(0, 120) + ")");
        }
        if (entry.text.starts_with(DIAMONDS_ANNOUNCED)) {
            int total = -1;
            const char* first = entry.text.data() + DIAMONDS_ANNOUNCED.size();
            const char* last = entry.text.data() + entry.text.size();
            // An entry without a readable number after the prefix is skipped.
            if (std::from_chars(first, last, total).ec == std::errc{}) {
                announcedDiamonds.push_back(total);
            }
        }
    }
    // The capture keeps everything; let go of what has been read.
    log.Clear();
    // The index must go back together with the entries, or the next ones logged would be passed
    // over.
    logSeen = 0;
}

void Monkey::CheckProgress() {
    GameStateManager* state = GameStateManager::instance;
    // The stored progress is read when the manager starts; before that it holds the defaults.
    if (!state || !state->started()) {
        return;
    }
    int shown = state->GetCurrentDiamonds();
    if (shown < 0) {
        Fail("diamonds never negative");
    }
    // The game pays and spends through one path, which announces the new total; any other change (or a
    // total the store did not give back after a restart) is a leak.
    bool announced = !announcedDiamonds.empty() && announcedDiamonds.back() == shown;
    // The first check has no earlier value and cannot fail here. A change from 40 to 55 passes
    // when the last total announced in this frame is 55.
    if (diamonds && *diamonds != shown && !announced) {
        Fail("diamonds change only by paying or spending (" + std::to_string(*diamonds) + " to " +
             std::to_string(shown) + ")");
    }
    // Taken over even after a failure, so one unexplained change is reported once and not in every
    // later frame.
    diamonds = shown;
    if (engine::StoredSettings::isOpen() &&
        engine::StoredSettings::GetInt(StoredKeys::CURRENT_DIAMONDS, shown) != shown) {
        Fail("the stored diamonds are the diamonds shown");
    }
    std::vector<bool> flags = UnlockFlags(*state);
    int status = static_cast<int>(state->GetCurrentTournament().GetStatus());
    int played = state->GetNumTournamentsPlayed();
    if (haveProgress) {
        // Only the part both frames have is compared, which keeps the index inside both lists.
        for (std::size_t i = 0; i < std::min(flags.size(), unlocks.size()); ++i) {
            if (unlocks[i] && !flags[i]) {
                Fail("unlocks never go back");
            }
        }
        // A new tournament (after a trophy, or a quit one) starts again from the beginning.
        bool newTournament = played > tournamentsPlayed || status == 0;
        // Going from status 2 to 1 passes only if the count of tournaments played has risen; going
        // back to 0 always passes.
        if (status < tournamentStatus && !newTournament) {
            Fail("the tournament only moves forward");
        }
        if (played < tournamentsPlayed) {
            Fail("tournaments played never go back");
        }
    }
    haveProgress = true;
    unlocks = std::move(flags);
    tournamentStatus = status;
    tournamentsPlayed = played;
}

void Monkey::AfterFrame() {
    ++frames;
    ReadLog();
    CheckScreens();
    CheckProgress();
}

void Monkey::Restarted() {
    // The restarted game reads its progress from the store, so the one-way rules hold across the restart.
    awayNow = false;
    // Frames counted before the restart must not add to those the new game needs to bring up its
    // first screen.
    emptyStackFrames = 0;
}

int Monkey::Report() const {
    std::cout << "monkey: " << frames << " frames, " << screensVisited.size() << " screens visited, "
              << failures << " failures" << std::endl;
    // The program uses this for its exit status, so even a failure that was not printed makes the
    // run fail.
    return failures == 0 ? 0 : 1;
}
