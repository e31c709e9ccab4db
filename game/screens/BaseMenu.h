#pragma once

#include "game/screens/MenuType.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector3.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class MenuController;

/// The base of every screen: set up once at start-up, an entry animation each time it is shown, elements
/// moved down on notched displays, and the back key. A screen's object stays inactive until shown.
class BaseMenu : public engine::Component {
public:
    /// Which screen this is; set by the scene.
    MenuType type = MenuType::MainMenuScreen;
    /// Elements that slide in from 500 units further out when the screen is shown; set by the scene.
    std::vector<engine::Ref<engine::Transform>> animatedElements;
    std::vector<engine::Vector3> animatedElementsStartingPosition;
    std::vector<engine::Vector3> animatedElementsFinalPosition;
    int numAnimatedElements = 0;
    /// Elements that grow in from nothing when the screen is shown; set by the scene.
    std::vector<engine::Ref<engine::Transform>> animatedScaledElements;
    std::vector<engine::Vector3> animatedScaledElementsStartingScale;
    std::vector<engine::Vector3> animatedScaledElementsFinalScale;
    int numAnimatedScaledElements = 0;
    /// Elements moved 25 units down on notched displays; set by the scene.
    std::vector<engine::Ref<engine::Transform>> elementsAffectedByNotch;
    /// Shown over the screen below it (which stays visible) rather than replacing it; set by the scene.
    bool isPopup = false;
    engine::Ref<MenuController> menuController;

    MenuType Type() const { return type; }
    bool IsPopup() const { return isPopup; }

    /// Once at start-up, with the screen's object still active. Overrides call AdjustElementsAffectedByNotch,
    /// then this, then their own set-up.
    virtual void Init();
    /// Back-key polling; screens call it from their Update.
    virtual void MyUpdate();
    /// Hides the screen.
    virtual void Disable();
    /// Shows the screen and starts its entry animation. Overrides call this first, then read the arguments.
    virtual void Enable(const std::string& arguments);
    /// Refreshes what the screen shows: each time it is shown and each time a popup above it closes.
    virtual void UpdateValues() {}
    virtual void HandleBackButton() {}

    void AdjustElementsAffectedByNotch();
    engine::Routine AnimateElements();

    /// The child at `path` under this screen's object, or null with the error "<screen>: no child <path>"
    /// in the log, so a scene that lacks a name the code relies on is caught at once.
    engine::Transform* Child(std::string_view path) const;
    template <class T> T* ChildComponent(std::string_view path) const {
        engine::Transform* child = Child(path);
        return child ? child->gameObject()->GetComponent<T>() : nullptr;
    }

    /// The entry animation has settled (its elements are at their final places).
    bool entryAnimationDone() const { return animationDone; }

    /// Forgets which frame's back press was handled; the frame count starts again with a new game.
    static void ForgetBackPress() { backHandledFrame = UINT64_MAX; }

    /// The Update of a screen that needs nothing else per frame.
    void Update() override { MyUpdate(); }

    /// How far the notch shift moves each element, in canvas units.
    static constexpr float NOTCH_SHIFT = -25.0f;
    /// How much further out along the line from the screen's centre an animated element starts.
    static constexpr float SLIDE_DISTANCE = 500.0f;
    /// The longest the entry animation waits for the splash screen, in seconds of frame time.
    static constexpr float SPLASH_WAIT = 2.0f;

private:
    bool animationDone = false;
    // The frame whose back press a screen has handled: one press is handled once, by the screen on top.
    static std::uint64_t backHandledFrame;
};
