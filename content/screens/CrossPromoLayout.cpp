/*
 * Lays out a popup that advertises other games and fills its list of promotions. The table gives
 * the fixed look; the build function then finds elements by path, hands them to the screen
 * component, and joins names, store links, pictures and clips into one record per game. Choosing
 * which game to show is left to the screen.
 */
#include "content/screens/ScreenLayouts.h"

#include "content/MenuArt.h"
#include "content/screens/ScreenKit.h"
#include "game/screens/CrossPromoScreen.h"

#include "engine/core/GameObject.h"
#include "engine/platform/WebLinks.h"
#include "engine/ui/Text.h"
#include "engine/ui/VideoPlayer.h"

#include <array>

using namespace ui;
using screenkit::At;
using screenkit::OnClick;

namespace {

// The paths are repeated as strings in the build function, so a renamed node must be renamed there
// too. Image and Video share one rectangle in the frame, with a border of 6 units at the sides and
// 5 above and below.
constexpr auto NODES = std::to_array<Node>({
    {.path = "Dim", .kind = Kind::Dim, .alpha = 0.8f},
    {.path = "Panel",
     .kind = Kind::Panel,
     .position = {0, 0},
     .size = {310, 420},
     .color = palette::CARD,
     .radius = 26},
    {.path = "Panel/Ribbon",
     .kind = Kind::Panel,
     .position = {0, 210},
     .size = {250, 52},
     .color = palette::PURPLE,
     .radius = 18},
    {.path = "Panel/Ribbon/Text",
     .kind = Kind::Title,
     .position = {0, 1},
     .size = {240, 44},
     .text = "TRY THIS TOO!",
     .fontSize = 26},
    {.path = "Panel/Frame",
     .kind = Kind::Flat,
     .position = {0, 86},
     .size = {252, 170},
     .color = palette::INK,
     .radius = 16},
    {.path = "Panel/Frame/Image", .kind = Kind::Picture, .position = {0, 0}, .size = {240, 160}},
    {.path = "Panel/Frame/Video", .kind = Kind::Picture, .position = {0, 0}, .size = {240, 160}},
    // The promoted game's name, set when the popup shows.
    {.path = "Panel/Name",
     .kind = Kind::Title,
     .position = {0, -20},
     .size = {280, 30},
     .color = palette::PURPLE,
     .fontSize = 22},
    {.path = "Panel/Text",
     .kind = Kind::Label,
     .position = {0, -58},
     .size = {270, 44},
     .text = "Another game from the makers of Floppy Hoops. Free to play!",
     .color = palette::INK,
     .fontSize = 16},
    {.path = "Panel/Sure",
     .kind = Kind::Button,
     .position = {0, -112},
     .size = {220, 58},
     .text = "PLAY IT FREE",
     .color = palette::GREEN,
     .fontSize = 24},
    {.path = "Panel/Back",
     .kind = Kind::Button,
     .position = {0, -172},
     .size = {160, 44},
     .text = "NO, THANKS",
     .color = 0x9AA3B5,
     .fontSize = 18},
});

// The maker's other games; their pages are stored settings with these defaults.
struct PromotedGame {
    const char* name;
    const char* slug;
};
// A game's index also picks its picture and clip from MenuArt, so the order must agree with both.
// Raising PROMOTED_GAMES needs a new row here: a missing one would hold null names, which cannot
// be turned into a std::string.
constexpr PromotedGame GAMES[MenuArt::PROMOTED_GAMES] = {
    {"Paper Plane Pals", "paperplanepals"},
    {"Jelly Jump Tower", "jellyjumptower"},
    {"Sushi Stack Rush", "sushistackrush"},
};

} // namespace

CrossPromoScreen* BuildCrossPromoScreen(engine::Transform* canvas) {
    Built built = BuildScreen("CrossPromoScreen", canvas, NODES);
    auto* menu = built.root->AddComponent<CrossPromoScreen>();
    menu->type = MenuType::CrossPromoScreen;
    menu->isPopup = true;
    // Only the panel is listed for scaling; the dim backdrop stays out of it.
    menu->animatedScaledElements = {At(built, "Panel")};
    menu->imageHolder = built.Get<engine::RawImage>("Panel/Frame/Image");
    menu->videoImage = built.Get<engine::RawImage>("Panel/Frame/Video");
    menu->gameNameText = built.Get<engine::Text>("Panel/Name");
    auto* player = built.object("Panel/Frame/Video")->AddComponent<engine::VideoPlayer>();
    // Reads the field set above, so videoImage has to be assigned first.
    player->targetImage = menu->videoImage;
    player->isLooping = true;
    menu->videoHolder = player;
    for (int i = 0; i < MenuArt::PROMOTED_GAMES; ++i) {
        PromotionMeta meta;
        meta.gameName = GAMES[i].name;
        // The slug is part of both setting keys, for example "PromoIOSLink_jellyjumptower", so
        // changing it also stops a link stored under the old key from being found.
        std::string slug = GAMES[i].slug;
        meta.iOS_StoreLink =
            engine::WebLinks::Address("PromoIOSLink_" + slug, "https://apps.floppyhoops.example/ios/" + slug);
        meta.googlePlayStoreLink = engine::WebLinks::Address(
            "PromoStoreLink_" + slug, "https://store.floppyhoops.example/apps/com.floppyhoops." + slug);
        meta.promotionImage = MenuArt::PromotionPicture(i);
        meta.promotionVideoClip = MenuArt::PromotionVideo(i);
        menu->promotionMetas.push_back(std::move(meta));
    }
    OnClick(built, "Panel/Sure", menu, &CrossPromoScreen::SureButtonCallback);
    OnClick(built, "Panel/Back", menu, &CrossPromoScreen::BackButtonCallback);
    return menu;
}
