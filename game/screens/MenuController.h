#pragma once

#include "game/screens/MenuType.h"
#include "game/util/StartOrder.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <string>
#include <utility>
#include <vector>

class BaseMenu;

/// The screen switcher on the interface root "Canvas": a full screen replaces the top of the stack, a
/// popup goes over the screen below, which stays shown. A kind with no screen in `menusList` is still
/// recorded on the stack (the match hands over to screens that may not be built in a bare scene).
class MenuController : public engine::Component {
public:
    /// Set when the controller starts; cleared when it is destroyed.
    static MenuController* instance;

    struct ShownMenu {
        MenuType type;
        std::string arguments;
        /// The screen shown, or null for a kind the scene has no screen for.
        engine::Ref<BaseMenu> menu;
    };

    /// Every screen of the scene; set by the scene.
    std::vector<engine::Ref<BaseMenu>> menusList;
    /// The stack of screens shown now, bottom first.
    std::vector<ShownMenu> currentMenus;
    /// Every ShowMenu call, oldest first.
    std::vector<ShownMenu> shownHistory;
    /// How many times the stack was cleared.
    int clearCount = 0;
    float menuAnimationSpeed = 0.75f;

    MenuController() { startOrder = StartOrder::MENU_CONTROLLER; }

    /// Sets up every screen (Init, then Disable) and shows the main menu when the scene has one.
    void Start() override;
    void OnDestroy() override;

    void ShowMenu(MenuType type, const std::string& arguments);
    /// Closes the top entry; the one below refreshes.
    void BackButtonCallback(const std::string& arguments);
    /// Whether the top entry is of this type; false with an empty stack.
    bool IsOnTop(MenuType type) const;
    void ClearMenusList();
    float GetMenuAnimationSpeed() const { return menuAnimationSpeed; }
    /// The scene's screen of this kind, or null.
    BaseMenu* Find(MenuType type) const;

    static bool IsPopup(MenuType type);

private:
    void EnableMenu(BaseMenu* menu, const std::string& arguments);
    void DisableMenu(BaseMenu* menu);
};
