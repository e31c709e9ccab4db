#pragma once

#include "content/UiBuilder.h"
#include "game/progression/Picture.h"
#include "game/screens/ScreenPictures.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"

#include <string>
#include <string_view>

/// Small wiring helpers for the screen layouts.
namespace screenkit {

/// Binds the button at `path` to a method of the screen; the binding ends with the screen.
template <class Menu, class... Args>
void OnClick(const ui::Built& built, std::string_view path, Menu* menu, void (Menu::*callback)(Args...),
             Args... arguments) {
    auto* button = built.Get<engine::Button>(path);
    if (!button) {
        engine::Log::Error("layout " + built.root->name() + ": no button " + std::string(path));
        return;
    }
    menu->Listen(button->onClick, [menu, callback, arguments...] { (menu->*callback)(arguments...); });
}

/// Shows a picture on the element at `path` (a Picture node).
inline void SetPicture(const ui::Built& built, std::string_view path, const PictureRef& picture) {
    if (auto* image = built.Get<engine::RawImage>(path)) {
        ShowPicture(image, picture);
    } else {
        engine::Log::Error("layout " + built.root->name() + ": no picture " + std::string(path));
    }
}

inline engine::Ref<engine::Transform> At(const ui::Built& built, std::string_view path) {
    return engine::Ref<engine::Transform>(built.transform(path));
}

inline engine::Ref<engine::GameObject> ObjectAt(const ui::Built& built, std::string_view path) {
    return engine::Ref<engine::GameObject>(built.object(path));
}

} // namespace screenkit
