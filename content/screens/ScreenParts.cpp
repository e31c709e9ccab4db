/*
 * Adds shared pieces (a backdrop, a top bar, single pictures) to a screen whose root already
 * exists. They are built below that root into the same Built, so a screen's builder can look them
 * up by path afterwards to fill or wire them. AddPicture serves the other two as well: the node
 * list only makes the element, and the texture is set on it in a second step.
 */
#include "content/screens/ScreenParts.h"

#include "content/UiArt.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Sprite.h"

#include <vector>

using ui::Kind;
using ui::Node;
namespace palette = ui::palette;

namespace screenparts {

// Builds a list of one node, finds the new object by its path and gives its RawImage the texture.
// A null texture is accepted, for pictures that are filled in later. The result is null if the
// path leads to no object.
engine::GameObject* AddPicture(ui::Built& built, const std::string& path, engine::Vector2 position,
                               engine::Vector2 size, const std::shared_ptr<engine::Texture>& texture) {
    std::vector<Node> node = {{.path = path, .kind = Kind::Picture, .position = position, .size = size}};
    ui::BuildInto(built, built.root, node);
    engine::GameObject* object = built.object(path);
    if (auto* picture = object ? object->GetComponent<engine::RawImage>() : nullptr) {
        picture->texture = texture;
    }
    return object;
}

void AddBackdrop(ui::Built& built, bool rays) {
    std::vector<Node> nodes = {
        {.path = "Backdrop", .kind = Kind::Flat, .color = palette::NIGHT, .stretch = true, .radius = 0.0f},
    };
    // The backdrop must exist before the rays, whose path hangs below it.
    ui::BuildInto(built, built.root, nodes);
    // As a raycast target the backdrop takes the pointer hits that no element above it claims.
    if (auto* backdrop = built.Get<engine::Image>("Backdrop")) {
        backdrop->raycastTarget = true;
    }
    if (rays) {
        AddPicture(built, "Backdrop/Rays", {0, 60}, {560, 560}, UiArt::Rays());
    }
}

void AddTopBar(ui::Built& built, bool trophies) {
    // The texts and the fill start at zero values for the screen to replace. The fill of 92 by 8
    // sits centred in a bar of 98 by 12, which leaves a rim of 3 units at the sides and 2 above
    // and below.
    std::vector<Node> nodes = {
        {.path = "TopBar",
         .kind = Kind::Group,
         .position = {0, -40},
         .size = {340, 56},
         .anchor = {0.5f, 1.0f}},
        {.path = "TopBar/Diamonds",
         .kind = Kind::Flat,
         .position = {-96, 0},
         .size = {132, 40},
         .color = palette::NIGHT_DEEP,
         .radius = 20.0f,
         .alpha = 0.85f},
        {.path = "TopBar/Diamonds/Value",
         .kind = Kind::Title,
         .position = {22, 1},
         .size = {90, 36},
         .text = "0",
         .color = palette::WHITE,
         .fontSize = 22,
         .align = engine::TextAnchor::MiddleLeft},
        {.path = "TopBar/Trophies",
         .kind = Kind::Flat,
         .position = {84, 0},
         .size = {168, 40},
         .color = palette::NIGHT_DEEP,
         .radius = 20.0f,
         .alpha = 0.85f},
        {.path = "TopBar/Trophies/Bar",
         .kind = Kind::Flat,
         .position = {10, -9},
         .size = {98, 12},
         .color = 0x0A1128,
         .radius = 6.0f},
        {.path = "TopBar/Trophies/Bar/Fill",
         .kind = Kind::Bar,
         .position = {0, 0},
         .size = {92, 8},
         .color = palette::GOLD,
         .radius = 4.0f,
         .fill = 0.0f},
        {.path = "TopBar/Trophies/Bar/Fill/Mask", .kind = Kind::Group, .size = {92, 8}},
        {.path = "TopBar/Trophies/Bar/Fill/Mask/Triangle",
         .kind = Kind::Flat,
         .size = {10, 10},
         .color = palette::WHITE,
         .radius = 5.0f},
        {.path = "TopBar/Trophies/Value",
         .kind = Kind::Title,
         .position = {10, 8},
         .size = {100, 22},
         .text = "0/3",
         .color = palette::WHITE,
         .fontSize = 16},
    };
    ui::BuildInto(built, built.root, nodes);
    AddPicture(built, "TopBar/Diamonds/Gem", {-44, 0}, {34, 34}, UiArt::Diamond());
    AddPicture(built, "TopBar/Trophies/Cup", {-60, 1}, {36, 36}, UiArt::Trophy(UiArt::TrophyKind::Gold));
    // The trophy half is built in either case and only switched off, so both variants hold the
    // same nodes.
    if (!trophies) {
        built.object("TopBar/Trophies")->SetActive(false);
    }
}

} // namespace screenparts
