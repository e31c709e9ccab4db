/*
 * A popup that closes itself through the menu controller and does nothing without one.
 */
#include "game/screens/NotEnoughDiamondsPopup.h"

#include "game/screens/MenuController.h"

void NotEnoughDiamondsPopup::Init() {
    AdjustElementsAffectedByNotch();
    BaseMenu::Init();
}

void NotEnoughDiamondsPopup::BackButtonCallback() {
    if (menuController) {
        menuController->BackButtonCallback("");
    }
}
