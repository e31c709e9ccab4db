#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"

#include <string>

/// Small builders for interface tests: a canvas with an event system, boxes on it, and the pointer.
namespace uitest {

struct UiScene {
    engine::Canvas* canvas = nullptr;
    engine::EventSystem* events = nullptr;
};

inline UiScene MakeUiScene() {
    UiScene scene;
    engine::GameObject* root = engine::GameObject::CreateUI("Canvas");
    scene.canvas = root->AddComponent<engine::Canvas>();
    scene.events = engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    return scene;
}

/// An element with an Image, centred at `position` (canvas units) in its parent.
inline engine::GameObject* MakeBox(const std::string& name, engine::Transform* parent,
                                   engine::Vector2 position, engine::Vector2 size) {
    engine::GameObject* box = engine::GameObject::CreateUI(name, parent);
    box->rectTransform()->SetSizeDelta(size);
    box->rectTransform()->SetAnchoredPosition(position);
    box->AddComponent<engine::Image>();
    return box;
}

/// The pixel of the portrait frame where a canvas point shows.
inline engine::Vector2 Pixel(const engine::Canvas& canvas, engine::Vector2 point) {
    return canvas.CanvasToScreen(point);
}

inline void PressAt(engine::Vector2 pixel) {
    engine::Input::QueueMouseButton(0, true, pixel);
}
inline void MoveTo(engine::Vector2 pixel) {
    engine::Input::QueueMouseMove(pixel);
}
inline void ReleaseAt(engine::Vector2 pixel) {
    engine::Input::QueueMouseButton(0, false, pixel);
}

} // namespace uitest
