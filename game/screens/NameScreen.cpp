/*
 * Edits the player's name in a text field. Enable fills the field from GameStateManager, Update
 * cuts it to NAME_LIMIT on each call, and OKButton stores the result and closes.
 * BackButtonCallback closes without storing.
 */
#include "game/screens/NameScreen.h"

#include "game/progression/GameStateManager.h"
#include "game/screens/MenuController.h"

#include "engine/ui/InputField.h"
#include "engine/ui/Utf8.h"

namespace {

// The first `count` characters (not bytes) of a UTF-8 text.
std::string FirstCharacters(const std::string& text, int count) {
    // Each pass takes one leading byte and then its continuation bytes (binary 10xxxxxx), so a
    // character is never split. For the bytes C3 A9 61 and a count of 1, `end` stops at 2.
    std::size_t end = 0;
    for (int i = 0; i < count && end < text.size(); ++i) {
        ++end;
        while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
            ++end;
        }
    }
    return text.substr(0, end);
}

} // namespace

void NameScreen::Init() {
    AdjustElementsAffectedByNotch();
    BaseMenu::Init();
    if (nameInput) {
        nameInput->characterLimit = NAME_LIMIT;
    }
}

void NameScreen::Enable(const std::string& arguments) {
    BaseMenu::Enable(arguments);
    if (nameInput && GameStateManager::instance) {
        nameInput->SetText(GameStateManager::instance->GetPlayerName());
    }
}

void NameScreen::Update() {
    MyUpdate();
    if (engine::InputField* field = nameInput.get()) {
        std::string cut = FirstCharacters(field->text(), NAME_LIMIT);
        // The field is written only when something was cut off.
        if (cut != field->text()) {
            field->SetText(cut);
        }
    }
}

void NameScreen::OKButton() {
    std::string typed = nameInput ? nameInput->text() : std::string();
    // Cut again here, so the stored name keeps the limit even if the text changed after the last
    // Update.
    std::string name = typed.empty() ? std::string("Me") : FirstCharacters(typed, NAME_LIMIT);
    if (GameStateManager::instance) {
        GameStateManager::instance->SetPlayerName(name);
    }
    BackButtonCallback();
}

void NameScreen::BackButtonCallback() {
    if (nameInput) {
        nameInput->DeactivateInputField();
    }
    if (menuController) {
        menuController->BackButtonCallback("");
    }
}
