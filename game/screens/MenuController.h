#pragma once

#include "game/screens/MenuType.h"
#include "game/util/StartOrder.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <string>
#include <vector>

class BaseMenu;

/// The screen switcher on the interface root "Canvas". It knows every screen of the scene, shows one by its
/// type with a short argument string, and keeps the stack of what is shown now: one full screen at the
/// bottom, popups above it.
class MenuController : public engine::Component {
public:
    /// Set when the controller starts; cleared when it is destroyed.
    static MenuController* instance;

    /// Every screen of the scene, in scene order; set by the scene.
    std::vector<engine::Ref<BaseMenu>> menusList;
    /// The stack of screens shown now, bottom first.
    std::vector<engine::Ref<BaseMenu>> currentMenus;
    /// Progress per second of the entry animation.
    float menuAnimationSpeed = 0.75f;

    MenuController() { startOrder = StartOrder::MENU_CONTROLLER; }

    /// Initialises and hides every screen, then shows the main menu.
    void Start() override;
    void OnDestroy() override;

    /// A full screen replaces the top entry; a popup is pushed over it. Types without a screen change
    /// nothing.
    void ShowMenu(MenuType type, const std::string& arguments);
    /// Closes the top entry and refreshes the one below. The argument is not used.
    void BackButtonCallback(const std::string& arguments);
    /// Whether the top entry is of this type; false with an empty stack.
    bool IsOnTop(MenuType type) const;
    /// Hides every shown screen and empties the stack; the caller shows the next screen right after.
    void ClearMenusList();
    float GetMenuAnimationSpeed() const { return menuAnimationSpeed; }

    /// The screen of this type in menusList, or null.
    BaseMenu* FindMenu(MenuType type) const;
    /// The top entry, or null with an empty stack.
    BaseMenu* TopMenu() const;

    /// Whether screens of this type are popups.
    static bool IsPopup(MenuType type);
    /// The type's name as the game writes it ("EndScreen").
    static const char* MenuTypeName(MenuType type);

private:
    void EnableMenu(BaseMenu& inputMenu, const std::string& arguments);
    void DisableMenu(BaseMenu& inputMenu);
    void EnablePreviousMenu();
    void DisablePreviousMenu();
};
