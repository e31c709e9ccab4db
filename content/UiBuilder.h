#pragma once

#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Vector2.h"
#include "engine/render/Font.h"
#include "engine/ui/TextLayout.h"

#include <map>
#include <span>
#include <string>
#include <string_view>

namespace engine {
class Button;
class Image;
class Text;
class Transform;
} // namespace engine

/// The one look every screen shares, and the builder that lays screens out from a table of named children.
namespace ui {

/// The palette: a deep blue night for backdrops, cream cards, bright rounded buttons, warm gold for rewards.
namespace palette {
constexpr unsigned NIGHT = 0x1D2B53;
constexpr unsigned NIGHT_DEEP = 0x111A36;
constexpr unsigned CARD = 0xFFF8EC;
constexpr unsigned CARD_EDGE = 0xE9DCC5;
constexpr unsigned INK = 0x34435E;
constexpr unsigned MUTED_INK = 0x7A8499;
constexpr unsigned WHITE = 0xFFFFFF;
constexpr unsigned GREEN = 0x34C759;
constexpr unsigned GREEN_LIP = 0x1E9E48;
constexpr unsigned ORANGE = 0xFF8A30;
constexpr unsigned ORANGE_LIP = 0xD9641A;
constexpr unsigned BLUE = 0x3FA9F5;
constexpr unsigned BLUE_LIP = 0x1F7CC4;
constexpr unsigned RED = 0xFF4D5E;
constexpr unsigned RED_LIP = 0xC7303F;
constexpr unsigned PURPLE = 0x9B6BFF;
constexpr unsigned PURPLE_LIP = 0x6C45C9;
constexpr unsigned GOLD = 0xFFC93C;
constexpr unsigned GOLD_DEEP = 0xE09B12;
constexpr unsigned SILVER = 0xC9D3E0;
constexpr unsigned BRONZE = 0xD98A4E;
constexpr unsigned DIAMOND = 0x5BE7FF;
/// The user's side and the opponent's, wherever the two are told apart.
constexpr unsigned PLAYER_SIDE = 0x3FA9F5;
constexpr unsigned AI_SIDE = 0xFF4D5E;
/// The backdrop behind popups: the screen below shows through.
constexpr float DIM_ALPHA = 0.6f;
} // namespace palette

/// The lip of a button face colour: the darker edge under it.
unsigned LipOf(unsigned face);

enum class Kind {
    /// An empty element that only places its children.
    Group,
    /// A rounded panel with a soft shadow under it.
    Panel,
    /// A rounded panel without a shadow.
    Flat,
    /// A plain image, stretched over its rectangle (its sprite or texture is set by the screen's code).
    Image,
    /// A picture the screen's code fills (RawImage).
    Picture,
    /// A horizontally filled bar (Image, Filled); its fill amount starts at `fill`.
    Bar,
    /// Text in the display font (titles, numbers, button captions), with a soft drop shadow.
    Title,
    /// Text in the plain font.
    Label,
    /// A rounded button with a darker lip under its face and a caption child "Text".
    Button,
    /// A round icon button with a caption child "Text" (a symbol or a short word).
    RoundButton,
    /// The dark see-through backdrop of a popup, over the whole screen; it catches taps.
    Dim,
};

/// One child of a screen. `path` is relative to the screen's root ("Panel/Title"); parents come before
/// their children. Anchors default to the parent's centre; `stretch` fills the parent instead.
struct Node {
    std::string_view path;
    Kind kind = Kind::Group;
    engine::Vector2 position{};
    engine::Vector2 size{100.0f, 100.0f};
    std::string_view text{};
    /// Panel, button or image colour; text colour for text.
    unsigned color = palette::WHITE;
    float fontSize = 24.0f;
    bool stretch = false;
    /// Anchors, when not the centre and not stretched (for example {0.5, 1} for the top edge).
    engine::Vector2 anchor{0.5f, 0.5f};
    float radius = 18.0f;
    engine::TextAnchor align = engine::TextAnchor::MiddleCenter;
    float alpha = 1.0f;
    float fill = 1.0f;
};

/// What a build made, by path.
class Built {
public:
    engine::GameObject* root = nullptr;
    std::map<std::string, engine::GameObject*, std::less<>> objects;

    engine::GameObject* object(std::string_view path) const;
    engine::Transform* transform(std::string_view path) const;
    template <class T> T* Get(std::string_view path) const;
};

/// A full-screen element named `name` under `parent` (the canvas), holding `nodes`.
Built BuildScreen(std::string_view name, engine::Transform* parent, std::span<const Node> nodes);
/// Adds `nodes` under an existing element.
void BuildInto(Built& built, engine::GameObject* root, std::span<const Node> nodes);

/// A single element, for code that lays out repeated parts (slots, bars, rows).
engine::GameObject* Make(engine::Transform* parent, const Node& node);

engine::GameObject* Element(const std::string& name, engine::Transform* parent, engine::Vector2 position,
                            engine::Vector2 size);
engine::Image* Panel(const std::string& name, engine::Transform* parent, engine::Vector2 position,
                     engine::Vector2 size, unsigned color, float radius = 18.0f, bool shadow = true);
engine::Text* Label(const std::string& name, engine::Transform* parent, engine::Vector2 position,
                    engine::Vector2 size, const std::string& text, engine::FontStyle font, float fontSize,
                    unsigned color, engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter);
/// A button whose root carries the Button and the lip; its face is "Face" and its caption "Text".
engine::Button* PushButton(const std::string& name, engine::Transform* parent, engine::Vector2 position,
                           engine::Vector2 size, unsigned color, const std::string& caption,
                           float fontSize = 26.0f, float radius = 20.0f);

} // namespace ui

template <class T> T* ui::Built::Get(std::string_view path) const {
    engine::GameObject* found = object(path);
    return found ? found->template GetComponent<T>() : nullptr;
}
