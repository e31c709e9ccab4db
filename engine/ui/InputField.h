#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerEventData.h"

#include <string>

namespace engine {

class Graphic;
class Image;
class Text;

/// A one-line text field: a tap focuses it and typing arrives through the platform's text input
/// (an on-screen keyboard on a phone). Backspace and Delete remove a character, Left, Right, Home and End
/// move the caret, Return ends the edit. The limit counts characters, not bytes, and a paste longer than
/// the room left keeps its first characters. Control characters and malformed UTF-8 never get in.
class InputField : public Component,
                   public IPointerDownHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
public:
    /// Shows the text; its rich text is switched off, so what is typed shows as typed.
    Ref<Text> textComponent;
    /// Shown while the field is empty.
    Ref<Graphic> placeholder;
    /// Most characters the field holds; 0 for no limit.
    int characterLimit = 0;
    bool interactable = true;
    Color caretColor{0.2f, 0.2f, 0.25f, 1.0f};
    /// Canvas units.
    float caretWidth = 2.0f;
    /// Blinks a second.
    float caretBlinkRate = 0.85f;
    Event<const std::string&> onValueChanged;
    /// Raised when an edit ends (Return, or focus moving away), with the text.
    Event<const std::string&> onEndEdit;

    const std::string& text() const { return value; }
    /// Replaces the text, cut to the limit; the caret goes to the end.
    void SetText(std::string text);
    bool isFocused() const { return focused; }
    /// In characters from the start.
    int caretPosition() const { return caret; }
    void SetCaretPosition(int position);

    /// Focuses the field and starts text input.
    void ActivateInputField();
    void DeactivateInputField();

    void Awake() override;
    void OnDisable() override;
    void Update() override;

    void OnPointerDown(PointerEventData& data) override;
    void OnSelect() override;
    void OnDeselect() override;

    /// Text typed by the user as the field takes it: valid UTF-8 without control characters.
    static std::string Sanitize(std::string_view typed);

private:
    void Insert(std::string_view typed);
    void EraseBefore();
    void EraseAfter();
    void Refresh();
    Image* Caret();

    std::string value;
    int caret = 0;
    bool focused = false;
    float blinkTime = 0.0f;
    Ref<Image> caretImage;
};

} // namespace engine
