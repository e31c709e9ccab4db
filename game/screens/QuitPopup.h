#pragma once

#include "game/screens/BaseMenu.h"

/// Asks before the game closes; OK quits cleanly with everything stored.
class QuitPopup : public BaseMenu {
public:
    void Init() override;
    void HandleBackButton() override { BackButtonCallback(); }

    void OKButtonCallback();
    void CancelButtonCallback() { BackButtonCallback(); }
    void BackButtonCallback();
};
