#pragma once

#include "game/screens/MenuType.h"
#include "game/util/StartOrder.h"

#include "engine/core/Component.h"

#include <string>
#include <utility>
#include <vector>

/// The screen switcher on the interface root "Canvas". Until the screens exist it keeps the stack of what
/// it was asked to show, so the match can hand over to the end screen and tests can read what was shown.
class MenuController : public engine::Component {
public:
    /// Set when the controller starts; cleared when it is destroyed.
    static MenuController* instance;

    struct ShownMenu {
        MenuType type;
        std::string arguments;
    };

    /// The stack of screens shown now, bottom first.
    std::vector<ShownMenu> currentMenus;
    /// Every ShowMenu call, oldest first.
    std::vector<ShownMenu> shownHistory;
    /// How many times the stack was cleared.
    int clearCount = 0;
    float menuAnimationSpeed = 0.75f;

    MenuController() { startOrder = StartOrder::MENU_CONTROLLER; }

    void Start() override;
    void OnDestroy() override;

    void ShowMenu(MenuType type, const std::string& arguments);
    /// Closes the top entry.
    void BackButtonCallback(const std::string& arguments);
    /// Whether the top entry is of this type; false with an empty stack.
    bool IsOnTop(MenuType type) const;
    void ClearMenusList();
    float GetMenuAnimationSpeed() const { return menuAnimationSpeed; }

    static bool IsPopup(MenuType type);
};
