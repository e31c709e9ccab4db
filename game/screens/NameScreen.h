#pragma once

#include "game/screens/BaseMenu.h"

namespace engine {
class InputField;
}

/// The player-name popup: a text field of at most eight characters; an empty name becomes "Me".
class NameScreen : public BaseMenu {
public:
    static constexpr int NAME_LIMIT = 8;
    engine::Ref<engine::InputField> nameInput;

    void Init() override;
    void Enable(const std::string& arguments) override;
    void Update() override;
    void HandleBackButton() override { BackButtonCallback(); }

    void OKButton();
    void BackButtonCallback();
};
