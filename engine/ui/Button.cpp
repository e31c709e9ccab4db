/*
 * Turns pointer events into a held state, a tint and a drawing scale. The handlers only record
 * whether the pointer is down and inside; Update then moves the look towards that state each
 * frame. The graphic receives the tint here, while the canvas reads the scale when it collects
 * elements for drawing.
 */
#include "engine/ui/Button.h"

#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

#include <algorithm>

namespace engine {

void Button::Awake() {
    if (!targetGraphic) {
        targetGraphic = GetComponent<Graphic>();
    }
    ApplyVisuals(true);
}

void Button::OnEnable() {
    ApplyVisuals(true);
}

// No Update follows to finish a fade, so the resting look is set at once.
void Button::OnDisable() {
    pointerDown = false;
    pointerInside = false;
    ApplyVisuals(true);
}

void Button::SetInteractable(bool interactable) {
    if (isInteractable == interactable) {
        return;
    }
    isInteractable = interactable;
    if (!interactable) {
        pointerDown = false;
        if (EventSystem* events = EventSystem::current();
            events && events->selectedGameObject() == gameObject()) {
            events->SetSelectedGameObject(nullptr);
        }
    }
    // An inactive button gets no Update to fade it, so it jumps to the new look.
    ApplyVisuals(!isActiveAndEnabled());
}

Color Button::TargetTint() const {
    if (!isInteractable) {
        return disabledColor;
    }
    return pressed() ? pressedColor : normalColor;
}

void Button::ApplyVisuals(bool instant) {
    Color tint = TargetTint();
    float scale = pressed() ? pressedScale : 1.0f;
    if (instant || fadeDuration <= 0.0f) {
        currentTint = tint;
        currentScale = scale;
    } else {
        // The interface keeps moving while the game is paused, so it follows real time.
        float step = std::min(1.0f, Time::unscaledDeltaTime() / fadeDuration);
        // Each frame covers a share of the gap that is left. With a fade of 0.08 and a frame of
        // 0.016 the step is 0.2, so the scale goes 1.0, 0.988, 0.9784 towards 0.94.
        currentTint = Color::Lerp(currentTint, tint, step);
        currentScale = Mathf::LerpUnclamped(currentScale, scale, step);
    }
    if (Graphic* graphic = targetGraphic.get()) {
        graphic->tint = currentTint;
    }
}

void Button::Update() {
    ApplyVisuals(false);
}

void Button::OnPointerDown(PointerEventData&) {
    if (!isInteractable) {
        return;
    }
    pointerDown = true;
    pointerInside = true;
    if (EventSystem* events = EventSystem::current()) {
        events->SetSelectedGameObject(gameObject());
    }
}

void Button::OnPointerUp(PointerEventData&) {
    pointerDown = false;
}

void Button::OnPointerClick(PointerEventData&) {
    if (!isInteractable || !isActiveAndEnabled()) {
        return;
    }
    onClick.Invoke();
}

void Button::OnPointerEnter(PointerEventData&) {
    pointerInside = true;
}

void Button::OnPointerExit(PointerEventData&) {
    pointerInside = false;
}

} // namespace engine
