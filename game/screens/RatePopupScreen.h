#pragma once

#include "game/screens/BaseMenu.h"

/// Asks for a rating in the store; submitting stores "AlreadyRated", so it is never asked again.
class RatePopupScreen : public BaseMenu {
public:
    void Init() override;
    void HandleBackButton() override { BackButtonCallback(); }

    void SubmitButtonCallback();
    void BackButtonCallback();
};
