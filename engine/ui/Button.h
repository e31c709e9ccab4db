#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

class Graphic;

/// A press and a release inside the same button is a click, which raises `onClick`. While held the
/// button tints its graphic and shrinks a little (drawing only: its transform and hit area stay put).
/// A press selects the button in the event system.
class Button : public Component,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler,
               public IPointerEnterHandler,
               public IPointerExitHandler,
               public ISelectHandler {
public:
    Event<> onClick;
    /// The graphic to tint; the object's own graphic when left empty.
    Ref<Graphic> targetGraphic;
    Color normalColor = Color::white();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    /// The drawn size while held, relative to the resting size.
    float pressedScale = 0.94f;
    /// Seconds the tint and the scale take to follow a press or a release.
    float fadeDuration = 0.08f;

    bool interactable() const { return isInteractable; }
    void SetInteractable(bool interactable);
    /// Held down with the pointer still inside.
    bool pressed() const { return pointerDown && pointerInside; }
    /// The scale the canvas draws the button's contents at now.
    float visualScale() const { return currentScale; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnPointerClick(PointerEventData& data) override;
    void OnPointerEnter(PointerEventData& data) override;
    void OnPointerExit(PointerEventData& data) override;
    /// Nothing to do; being a select handler keeps a press on the selected button from deselecting it.
    void OnSelect() override {}

private:
    Color TargetTint() const;
    void ApplyVisuals(bool instant);

    bool isInteractable = true;
    bool pointerDown = false;
    bool pointerInside = false;
    Color currentTint = Color::white();
    float currentScale = 1.0f;
};

} // namespace engine
