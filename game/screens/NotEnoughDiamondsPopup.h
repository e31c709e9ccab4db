#pragma once

#include "game/screens/BaseMenu.h"

/// Tells the user a random unlock costs more diamonds than they have.
class NotEnoughDiamondsPopup : public BaseMenu {
public:
    void Init() override;
    void HandleBackButton() override { BackButtonCallback(); }

    void OKButtonCallback() { BackButtonCallback(); }
    void BackButtonCallback();
};
