#pragma once

#include "game/screens/BaseMenu.h"

class MainMenu;

/// The personalised-ads consent popup of the first start (and of the settings).
class PersonalizedAdScreen : public BaseMenu {
public:
    engine::Ref<MainMenu> mainMenu;

    void Init() override;
    void HandleBackButton() override { BackButtonCallback(); }

    void AgreeButtonCallback();
    void DisAgreeButtonCallback();
    void LearnMoreButton();
    void BackButtonCallback();
};
