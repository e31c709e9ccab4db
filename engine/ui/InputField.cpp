/*
 * Holds one line of UTF-8 text with a caret counted in characters, edits it from each frame's
 * typed text and keys, and mirrors it into a text component, a placeholder and a caret image. A
 * press, a selection or a direct call all gain focus through ActivateInputField, and focus is
 * given up in DeactivateInputField, which raises onEndEdit. Edits change the value and caret
 * first; Refresh then brings the shown objects in line.
 */
#include "engine/ui/InputField.h"

#include "engine/core/Input.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Time.h"
#include "engine/platform/SdlLibrary.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Utf8.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Covers both control ranges, with tab and newline among them, and the Unicode line and paragraph
// separators, which would break a one-line field.
bool Control(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0x2028 || c == 0x2029;
}

// On a phone this brings up the keyboard; on a desktop SDL sends text events either way.
void SetPlatformTextInput(bool on) {
    // Without a window SDL need not be loaded at all; loading it here would only find nothing started.
    if (!SdlLibrary().opened() || SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        return;
    }
    if (on) {
        SDL_StartTextInput();
    } else {
        SDL_StopTextInput();
    }
}

} // namespace

std::string InputField::Sanitize(std::string_view typed) {
    std::string out;
    std::size_t offset = 0;
    while (offset < typed.size()) {
        std::size_t before = offset;
        char32_t c = Utf8::Next(typed, offset);
        // A malformed byte is dropped rather than shown as a replacement character.
        if (c == 0xFFFD && !Utf8::Valid(typed.substr(before, offset - before))) {
            continue;
        }
        if (!Control(c)) {
            Utf8::Append(out, c);
        }
    }
    return out;
}

void InputField::Awake() {
    if (Text* shown = textComponent.get()) {
        shown->richText = false;
    }
    Refresh();
}

void InputField::OnDisable() {
    // Disabling ends the edit, so platform text input is stopped and onEndEdit is still raised.
    if (focused) {
        DeactivateInputField();
    }
}

void InputField::SetText(std::string text) {
    std::string clean = Sanitize(text);
    if (characterLimit > 0) {
        // Cut after cleaning, so dropped characters do not use up the limit.
        clean = Utf8::Left(clean, static_cast<std::size_t>(characterLimit));
    }
    bool changed = clean != value;
    value = std::move(clean);
    caret = static_cast<int>(Utf8::Length(value));
    Refresh();
    // Raised last, when value, caret and display already agree. Setting the same text again raises
    // nothing.
    if (changed) {
        onValueChanged.Invoke(value);
    }
}

void InputField::SetCaretPosition(int position) {
    caret = std::clamp(position, 0, static_cast<int>(Utf8::Length(value)));
    // Restarting the blink shows the caret at once after a move.
    blinkTime = 0.0f;
    Refresh();
}

void InputField::ActivateInputField() {
    if (!interactable || !isActiveAndEnabled()) {
        return;
    }
    // A field that already has focus keeps its caret and does not restart text input. This matters
    // on a press, which can arrive here through OnSelect and then again directly.
    if (!focused) {
        focused = true;
        caret = static_cast<int>(Utf8::Length(value));
        SetPlatformTextInput(true);
    }
    blinkTime = 0.0f;
    Refresh();
}

void InputField::DeactivateInputField() {
    if (!focused) {
        return;
    }
    // Cleared before anything is called, so a nested or repeated call returns at the top and
    // onEndEdit is raised once for each edit.
    focused = false;
    SetPlatformTextInput(false);
    Refresh();
    onEndEdit.Invoke(value);
}

void InputField::OnPointerDown(PointerEventData&) {
    if (!interactable) {
        return;
    }
    if (EventSystem* events = EventSystem::current()) {
        events->SetSelectedGameObject(gameObject());
    }
    // Needed as well as the selection, since there may be no current event system to call
    // OnSelect.
    ActivateInputField();
}

void InputField::OnSelect() {
    ActivateInputField();
}

void InputField::OnDeselect() {
    DeactivateInputField();
}

void InputField::Insert(std::string_view typed) {
    std::string clean = Sanitize(typed);
    if (clean.empty()) {
        return;
    }
    // Decoded so that the caret and the limit count whole characters and an insert cannot split a
    // multi-byte one.
    std::vector<char32_t> chars = Utf8::Decode(value);
    std::vector<char32_t> added = Utf8::Decode(clean);
    if (characterLimit > 0) {
        // The comparison keeps the unsigned subtraction from wrapping when the text is already
        // over the limit. With a limit of 10 and 8 characters held, a paste of 5 keeps its first
        // 2.
        std::size_t room = static_cast<std::size_t>(characterLimit) > chars.size()
                               ? static_cast<std::size_t>(characterLimit) - chars.size()
                               : 0;
        added.resize(std::min(room, added.size()));
    }
    if (added.empty()) {
        return;
    }
    caret = std::clamp(caret, 0, static_cast<int>(chars.size()));
    chars.insert(chars.begin() + caret, added.begin(), added.end());
    caret += static_cast<int>(added.size());
    value = Utf8::Encode(chars);
    onValueChanged.Invoke(value);
}

void InputField::EraseBefore() {
    std::vector<char32_t> chars = Utf8::Decode(value);
    if (caret <= 0 || chars.empty()) {
        return;
    }
    caret = std::min(caret, static_cast<int>(chars.size()));
    // The caret sits between characters: at 3 it removes index 2 and moves to 2.
    chars.erase(chars.begin() + (caret - 1));
    --caret;
    value = Utf8::Encode(chars);
    onValueChanged.Invoke(value);
}

void InputField::EraseAfter() {
    std::vector<char32_t> chars = Utf8::Decode(value);
    if (caret >= static_cast<int>(chars.size())) {
        return;
    }
    chars.erase(chars.begin() + caret);
    value = Utf8::Encode(chars);
    onValueChanged.Invoke(value);
}

void InputField::Update() {
    if (!focused) {
        return;
    }
    if (!interactable) {
        DeactivateInputField();
        return;
    }
    if (!Input::textInput().empty()) {
        Insert(Input::textInput());
        blinkTime = 0.0f;
    }
    if (Input::GetKeyDown(Key::Backspace)) {
        EraseBefore();
        blinkTime = 0.0f;
    }
    if (Input::GetKeyDown(Key::Delete)) {
        EraseAfter();
        blinkTime = 0.0f;
    }
    // Measured after the edits above, so End lands behind text typed in the same frame.
    int length = static_cast<int>(Utf8::Length(value));
    if (Input::GetKeyDown(Key::Left)) {
        SetCaretPosition(caret - 1);
    }
    if (Input::GetKeyDown(Key::Right)) {
        SetCaretPosition(caret + 1);
    }
    if (Input::GetKeyDown(Key::Home)) {
        SetCaretPosition(0);
    }
    if (Input::GetKeyDown(Key::End)) {
        SetCaretPosition(length);
    }
    blinkTime += Time::unscaledDeltaTime();
    Refresh();
    if (Input::GetKeyDown(Key::Return)) {
        // Deselecting can already end the edit through OnDeselect. The call below covers a field
        // focused without being selected, and otherwise returns at once.
        if (EventSystem* events = EventSystem::current();
            events && events->selectedGameObject() == gameObject()) {
            events->SetSelectedGameObject(nullptr);
        }
        DeactivateInputField();
    }
}

Image* InputField::Caret() {
    if (Image* image = caretImage.get()) {
        return image;
    }
    Text* shown = textComponent.get();
    if (!shown) {
        return nullptr;
    }
    GameObject* object = nullptr;
    // A child already named Caret is reused, so a field without a stored reference does not add a
    // second one.
    if (Transform* found = shown->transform()->Find("Caret")) {
        object = found->gameObject();
    } else {
        object = GameObject::CreateUI("Caret", shown->transform());
    }
    Image* image = object->GetComponent<Image>();
    if (!image) {
        image = object->AddComponent<Image>();
    }
    // The caret must not take presses meant for the field beneath it.
    image->raycastTarget = false;
    caretImage = image;
    return image;
}

void InputField::Refresh() {
    Text* shown = textComponent.get();
    if (shown) {
        shown->text = value;
    }
    if (Graphic* hint = placeholder.get()) {
        hint->gameObject()->SetActive(value.empty());
    }
    if (!shown) {
        return;
    }
    // At 0.85 blinks a second a cycle lasts about 1.18 seconds, lit for its first half. A rate of
    // zero or less keeps the caret lit.
    bool blinkOn = caretBlinkRate <= 0.0f || std::fmod(blinkTime * caretBlinkRate, 1.0f) < 0.5f;
    bool showCaret = focused && blinkOn;
    // The caret object is made the first time it has to show; after that it is also fetched in
    // order to hide it.
    Image* image = showCaret || caretImage ? Caret() : nullptr;
    if (!image) {
        return;
    }
    image->gameObject()->SetActive(showCaret);
    if (!showCaret) {
        return;
    }
    image->color = caretColor;
    RectTransform* textRect = shown->rectTransform();
    RectTransform* caretRect = image->rectTransform();
    if (!textRect || !caretRect) {
        return;
    }
    const TextLayoutResult& laid = shown->layout();
    Rect r = textRect->rect();
    CaretPlace place = CaretPosition(laid, caret, shown->measure(), r, shown->alignment);
    float ascent = shown->measure().Ascent(shown->fontSize);
    float descent = shown->measure().Descent(shown->fontSize);
    float baseline;
    if (laid.lines.empty()) {
        // Empty text has no line to take a baseline from, so the row comes from the alignment: 0
        // to 2 top, 3 to 5 middle, above that bottom.
        int row = static_cast<int>(shown->alignment) / 3;
        float height = ascent + descent;
        float top = row == 0 ? r.yMax() : (row == 1 ? r.center().y + height * 0.5f : r.yMin() + height);
        baseline = top - ascent;
    } else {
        baseline = laid.lines[static_cast<std::size_t>(
                                  std::clamp(place.line, 0, static_cast<int>(laid.lines.size()) - 1))]
                       .baseline;
    }
    caretRect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    // The pivot is the middle of the bottom edge, so the caret is placed by its foot, one descent
    // below the baseline.
    caretRect->SetPivot({0.5f, 0.0f});
    caretRect->SetSizeDelta({caretWidth, ascent + descent});
    caretRect->SetLocalPosition({place.x, baseline - descent, 0.0f});
}

} // namespace engine
