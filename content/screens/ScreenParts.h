#pragma once

#include "content/UiBuilder.h"

#include <memory>
#include <string>

namespace engine {
class Image;
class Text;
class Texture;
class Transform;
} // namespace engine

/// Pieces several screens share, so that they look alike.
namespace screenparts {

/// A full-screen backdrop of the night palette with soft rays behind the middle.
void AddBackdrop(ui::Built& built, bool rays);
/// The top bar: the diamond total at the left, the city's gold-trophy bar at the right. Its value texts
/// are "TopBar/Diamonds/Value" and "TopBar/Trophies/Value"; the bar's fill is "TopBar/Trophies/Bar/Fill"
/// with the marker "Mask/Triangle". Without `trophies` only the diamonds show.
void AddTopBar(ui::Built& built, bool trophies);
/// A picture element showing `texture`.
engine::GameObject* AddPicture(ui::Built& built, const std::string& path, engine::Vector2 position,
                               engine::Vector2 size, const std::shared_ptr<engine::Texture>& texture);
/// Binds a button's click to `call`.
template <class F> void OnClick(ui::Built& built, const std::string& path, F call);

} // namespace screenparts

#include "engine/ui/Button.h"

template <class F> void screenparts::OnClick(ui::Built& built, const std::string& path, F call) {
    if (auto* button = built.Get<engine::Button>(path)) {
        button->onClick.Subscribe(call);
    }
}
