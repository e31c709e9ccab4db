/*
 * Lays out the screen where players, hoops and pets are previewed, unlocked and picked. One table
 * describes the elements, parents first, and the build function turns it into objects, then looks
 * them up by path to fill the screen component's fields. After that it adds what the table cannot
 * express: model scales, the scrolling item pages, tap handling, pictures and button callbacks.
 * The path strings tie the two halves together, so a node and its lookups must change together.
 * Overlays that start hidden are switched off last.
 */
#include "content/screens/ScreenLayouts.h"

#include "content/MenuArt.h"
#include "content/screens/ScreenKit.h"
#include "game/screens/CustomizationScreen.h"
#include "game/screens/ItemButton.h"
#include "game/screens/ScrollSnapper.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

#include <array>

using namespace ui;
using screenkit::At;
using screenkit::ObjectAt;
using screenkit::OnClick;
using screenkit::SetPicture;

namespace {

// Positions count from the anchor, so with this one a negative y goes down from the top edge:
// TopBar at -38 has its centre 38 units below it.
constexpr engine::Vector2 TOP{0.5f, 1.0f};
// Here a positive y goes up from the bottom edge, which keeps the lower buttons at a fixed height
// on screens of different heights.
constexpr engine::Vector2 BOTTOM{0.5f, 0.0f};
// The single item slot in the table, used below as a prefix for its parts. It must stay equal to
// the ItemGroup path in NODES, or the lookups built from it find nothing.
constexpr const char* SLOT = "Panel/PanelObjectsGroup/Scroll View/Viewport/Content/Group1/ItemGroup";

// Later siblings lie over earlier ones, so the gold "On" plates come before the tab buttons and
// show as a rim of 4 units at the sides: 110 wide against 102. The scroll content is 1280 wide,
// four pages of 320, and its x of 480 puts its left edge at 480 - 640 = -160, the left edge of the
// 320 wide viewport, so the first page shows at the start. There is one pair of dots per page, the
// filled dot over the empty one.
constexpr auto NODES = std::to_array<Node>({
    {.path = "BGChars", .kind = Kind::Flat, .color = 0x2A3F7A, .stretch = true, .radius = 0},
    {.path = "BGHoops", .kind = Kind::Flat, .color = 0x1F5C7A, .stretch = true, .radius = 0},
    {.path = "BGPets", .kind = Kind::Flat, .color = 0x5A3A86, .stretch = true, .radius = 0},
    {.path = "Spotlight", .kind = Kind::Picture, .position = {0, 180}, .size = {380, 300}, .alpha = 0.35f},

    {.path = "TopBar", .kind = Kind::Group, .position = {0, -38}, .size = {360, 60}, .anchor = TOP},
    {.path = "TopBar/Back",
     .kind = Kind::RoundButton,
     .position = {-148, 0},
     .size = {46, 46},
     .color = palette::RED},
    {.path = "TopBar/Back/Icon", .kind = Kind::Picture, .position = {-2, 3}, .size = {28, 28}},
    {.path = "TopBar/Diamonds",
     .kind = Kind::Flat,
     .position = {-58, 0},
     .size = {110, 40},
     .color = palette::NIGHT_DEEP,
     .radius = 20,
     .alpha = 0.75f},
    {.path = "TopBar/Diamonds/Icon", .kind = Kind::Picture, .position = {-38, 1}, .size = {32, 32}},
    {.path = "TopBar/Diamonds/Value",
     .kind = Kind::Title,
     .position = {14, 0},
     .size = {76, 34},
     .text = "0",
     .fontSize = 20},
    {.path = "TopBar/Trophies",
     .kind = Kind::Button,
     .position = {96, 0},
     .size = {150, 44},
     .color = palette::GOLD,
     .radius = 20},
    {.path = "TopBar/Trophies/Icon", .kind = Kind::Picture, .position = {-56, 3}, .size = {28, 28}},
    {.path = "TopBar/Trophies/BarTrack",
     .kind = Kind::Flat,
     .position = {12, 3},
     .size = {104, 18},
     .color = palette::GOLD_DEEP,
     .radius = 9},
    {.path = "TopBar/Trophies/BarFill",
     .kind = Kind::Bar,
     .position = {12, 3},
     .size = {100, 14},
     .color = palette::WHITE,
     .radius = 7,
     .fill = 0},
    {.path = "TopBar/Trophies/BarFill/Mask", .kind = Kind::Group, .size = {10, 10}},
    {.path = "TopBar/Trophies/BarFill/Mask/Triangle",
     .kind = Kind::Flat,
     .size = {6, 16},
     .color = palette::ORANGE,
     .radius = 3},
    {.path = "TopBar/Trophies/BarValue",
     .kind = Kind::Title,
     .position = {12, 3},
     .size = {100, 18},
     .text = "0/2",
     .color = palette::INK,
     .fontSize = 13},

    {.path = "CharGroup", .kind = Kind::Group, .position = {0, 100}, .size = {10, 10}},
    {.path = "CharGroup/Shadow",
     .kind = Kind::Picture,
     .position = {0, 0},
     .size = {130, 30},
     .color = 0x000000,
     .alpha = 0.45f},
    {.path = "HoopGroup", .kind = Kind::Group, .position = {0, 175}, .size = {10, 10}},
    {.path = "PetGroup", .kind = Kind::Group, .position = {0, 120}, .size = {10, 10}},
    {.path = "PetGroup/Shadow",
     .kind = Kind::Picture,
     .position = {0, -4},
     .size = {1000, 300},
     .color = 0x000000,
     .alpha = 0.45f},
    {.path = "Name", .kind = Kind::Title, .position = {0, 78}, .size = {320, 34}, .text = "", .fontSize = 26},
    {.path = "Rarity",
     .kind = Kind::Title,
     .position = {0, 52},
     .size = {320, 24},
     .text = "COMMON",
     .color = palette::GOLD,
     .fontSize = 16},

    {.path = "Tabs", .kind = Kind::Group, .position = {0, 22}, .size = {340, 50}},
    {.path = "Tabs/CharactersOn",
     .kind = Kind::Flat,
     .position = {-108, 2},
     .size = {110, 54},
     .color = palette::GOLD,
     .radius = 20},
    {.path = "Tabs/HoopsOn",
     .kind = Kind::Flat,
     .position = {0, 2},
     .size = {110, 54},
     .color = palette::GOLD,
     .radius = 20},
    {.path = "Tabs/PetsOn",
     .kind = Kind::Flat,
     .position = {108, 2},
     .size = {110, 54},
     .color = palette::GOLD,
     .radius = 20},
    {.path = "Tabs/Characters",
     .kind = Kind::Button,
     .position = {-108, 0},
     .size = {102, 46},
     .text = "PLAYERS",
     .color = palette::BLUE,
     .fontSize = 17,
     .radius = 18},
    {.path = "Tabs/Hoops",
     .kind = Kind::Button,
     .position = {0, 0},
     .size = {102, 46},
     .text = "HOOPS",
     .color = palette::ORANGE,
     .fontSize = 17,
     .radius = 18},
    {.path = "Tabs/Pets",
     .kind = Kind::Button,
     .position = {108, 0},
     .size = {102, 46},
     .text = "PETS",
     .color = palette::PURPLE,
     .fontSize = 17,
     .radius = 18},

    {.path = "Panel",
     .kind = Kind::Panel,
     .position = {0, -100},
     .size = {344, 200},
     .color = palette::CARD,
     .radius = 24},
    {.path = "Panel/PanelObjectsGroup", .kind = Kind::Group, .size = {344, 216}},
    {.path = "Panel/PanelObjectsGroup/Scroll View",
     .kind = Kind::Group,
     .position = {0, 12},
     .size = {320, 180}},
    {.path = "Panel/PanelObjectsGroup/Scroll View/Viewport", .kind = Kind::Group, .stretch = true},
    {.path = "Panel/PanelObjectsGroup/Scroll View/Viewport/Content",
     .kind = Kind::Group,
     .position = {480, 0},
     .size = {1280, 180}},
    {.path = "Panel/PanelObjectsGroup/Scroll View/Viewport/Content/Group1",
     .kind = Kind::Group,
     .size = {320, 180}},
    {.path = "Panel/PanelObjectsGroup/Scroll View/Viewport/Content/Group1/ItemGroup",
     .kind = Kind::Group,
     .size = {90, 80}},
    {.path = "Panel/PanelObjectsGroup/Scroll View/Viewport/Content/Group1/ItemGroup/BGLocked",
     .kind = Kind::Flat,
     .size = {88, 78},
     .color = 0xD5D9E2,
     .radius = 16},
    {.path = "Panel/PanelObjectsGroup/Scroll View/Viewport/Content/Group1/ItemGroup/BGUnlocked",
     .kind = Kind::Flat,
     .size = {88, 78},
     .color = palette::WHITE,
     .radius = 16},
    {.path = "Panel/PanelObjectsGroup/Scroll View/Viewport/Content/Group1/ItemGroup/BGSelected",
     .kind = Kind::Flat,
     .size = {88, 78},
     .color = palette::GREEN,
     .radius = 16},
    {.path = "Panel/PanelObjectsGroup/Scroll View/Viewport/Content/Group1/ItemGroup/Icon",
     .kind = Kind::Picture,
     .size = {62, 62}},
    {.path = "Panel/PanelObjectsGroup/Scroll View/Viewport/Content/Group1/ItemGroup/TextReplace",
     .kind = Kind::Title,
     .size = {84, 40},
     .text = "",
     .color = palette::INK,
     .fontSize = 13},
    {.path = "Panel/PanelObjectsGroup/Scroll View/Viewport/Content/Group1/ItemGroup/Button",
     .kind = Kind::Group,
     .size = {88, 78}},
    {.path = "Panel/PanelObjectsGroup/DotsGroup",
     .kind = Kind::Group,
     .position = {0, -88},
     .size = {120, 14}},
    {.path = "Panel/PanelObjectsGroup/DotsGroup/EmptyDot1",
     .kind = Kind::Flat,
     .position = {-30, 0},
     .size = {10, 10},
     .color = 0xC9CED9,
     .radius = 5},
    {.path = "Panel/PanelObjectsGroup/DotsGroup/EmptyDot2",
     .kind = Kind::Flat,
     .position = {-10, 0},
     .size = {10, 10},
     .color = 0xC9CED9,
     .radius = 5},
    {.path = "Panel/PanelObjectsGroup/DotsGroup/EmptyDot3",
     .kind = Kind::Flat,
     .position = {10, 0},
     .size = {10, 10},
     .color = 0xC9CED9,
     .radius = 5},
    {.path = "Panel/PanelObjectsGroup/DotsGroup/EmptyDot4",
     .kind = Kind::Flat,
     .position = {30, 0},
     .size = {10, 10},
     .color = 0xC9CED9,
     .radius = 5},
    {.path = "Panel/PanelObjectsGroup/DotsGroup/FilledDot1",
     .kind = Kind::Flat,
     .position = {-30, 0},
     .size = {12, 12},
     .color = palette::ORANGE,
     .radius = 6},
    {.path = "Panel/PanelObjectsGroup/DotsGroup/FilledDot2",
     .kind = Kind::Flat,
     .position = {-10, 0},
     .size = {12, 12},
     .color = palette::ORANGE,
     .radius = 6},
    {.path = "Panel/PanelObjectsGroup/DotsGroup/FilledDot3",
     .kind = Kind::Flat,
     .position = {10, 0},
     .size = {12, 12},
     .color = palette::ORANGE,
     .radius = 6},
    {.path = "Panel/PanelObjectsGroup/DotsGroup/FilledDot4",
     .kind = Kind::Flat,
     .position = {30, 0},
     .size = {12, 12},
     .color = palette::ORANGE,
     .radius = 6},
    {.path = "Panel/Left",
     .kind = Kind::RoundButton,
     .position = {-164, 10},
     .size = {34, 34},
     .color = palette::BLUE},
    {.path = "Panel/Left/Icon", .kind = Kind::Picture, .position = {0, 3}, .size = {20, 20}},
    {.path = "Panel/Right",
     .kind = Kind::RoundButton,
     .position = {164, 10},
     .size = {34, 34},
     .color = palette::BLUE},
    {.path = "Panel/Right/Icon", .kind = Kind::Picture, .position = {0, 3}, .size = {20, 20}},

    {.path = "UnlockRandom",
     .kind = Kind::Button,
     .position = {-76, 88},
     .size = {170, 62},
     .color = palette::GREEN,
     .anchor = BOTTOM,
     .radius = 22},
    {.path = "UnlockRandom/Caption",
     .kind = Kind::Title,
     .position = {0, 16},
     .size = {160, 22},
     .text = "UNLOCK RANDOM",
     .fontSize = 15},
    {.path = "UnlockRandom/Icon", .kind = Kind::Picture, .position = {-30, -8}, .size = {24, 24}},
    {.path = "UnlockRandom/Value",
     .kind = Kind::Title,
     .position = {14, -8},
     .size = {80, 26},
     .text = "0",
     .fontSize = 22},
    {.path = "PlayAd", .kind = Kind::Group, .position = {92, 88}, .size = {140, 62}, .anchor = BOTTOM},
    {.path = "PlayAd/BG",
     .kind = Kind::Button,
     .position = {0, 0},
     .size = {140, 62},
     .color = palette::ORANGE,
     .radius = 22},
    {.path = "PlayAd/BG/Caption",
     .kind = Kind::Title,
     .position = {0, 16},
     .size = {130, 22},
     .text = "WATCH VIDEO",
     .fontSize = 15},
    {.path = "PlayAd/BG/Icon", .kind = Kind::Picture, .position = {-24, -8}, .size = {24, 24}},
    {.path = "PlayAd/BG/Value",
     .kind = Kind::Title,
     .position = {14, -8},
     .size = {70, 26},
     .text = "+50",
     .fontSize = 22},
    {.path = "PlayAd/DisabledIcon",
     .kind = Kind::Flat,
     .position = {0, 3},
     .size = {140, 58},
     .color = 0x7C8496,
     .radius = 22},
    {.path = "PlayAd/DisabledIcon/Text",
     .kind = Kind::Title,
     .position = {0, 0},
     .size = {130, 50},
     .text = "READY IN\n00:00",
     .fontSize = 16},
    {.path = "Bottom",
     .kind = Kind::Flat,
     .position = {0, 88},
     .size = {330, 62},
     .color = palette::NIGHT_DEEP,
     .anchor = BOTTOM,
     .radius = 20,
     .alpha = 0.8f},
    {.path = "Bottom/Desc",
     .kind = Kind::Label,
     .position = {0, 0},
     .size = {310, 54},
     .text = "",
     .fontSize = 15},

    {.path = "TutorialGroup", .kind = Kind::Group, .stretch = true},
    {.path = "TutorialGroup/Dim", .kind = Kind::Dim, .alpha = 0.55f},
    {.path = "TutorialGroup/Panel",
     .kind = Kind::Panel,
     .position = {0, -150},
     .size = {300, 210},
     .color = palette::CARD,
     .radius = 26},
    {.path = "TutorialGroup/Panel/Ribbon",
     .kind = Kind::Panel,
     .position = {0, 105},
     .size = {240, 52},
     .color = palette::PURPLE,
     .radius = 18},
    {.path = "TutorialGroup/Panel/Ribbon/Text",
     .kind = Kind::Title,
     .position = {0, 1},
     .size = {230, 44},
     .text = "YOUR STYLE!",
     .fontSize = 26},
    {.path = "TutorialGroup/Panel/Text",
     .kind = Kind::Label,
     .position = {0, 24},
     .size = {260, 80},
     .text = "Spend diamonds to unlock random players and hoops, then pick the ones you like best.",
     .color = palette::INK,
     .fontSize = 17},
    {.path = "TutorialGroup/Panel/OK",
     .kind = Kind::Button,
     .position = {0, -60},
     .size = {170, 58},
     .text = "GOT IT",
     .color = palette::GREEN,
     .fontSize = 26},
});

} // namespace

// Builds the screen under the canvas and returns its component, which lives on the new root
// object. The component is created early because the item button and the click handlers below need
// its pointer. Several lookups are used without a null check, so the paths they name have to exist
// in NODES.
CustomizationScreen* BuildCustomizationScreen(engine::Transform* canvas) {
    Built built = BuildScreen("CustomizationScreen", canvas, NODES);
    auto* menu = built.root->AddComponent<CustomizationScreen>();
    menu->type = MenuType::CustomizationScreen;
    menu->diamondValue = built.Get<engine::Text>("TopBar/Diamonds/Value");
    menu->trophiesValue = built.Get<engine::Text>("TopBar/Trophies/BarValue");
    // The bar starts empty, with its fill at 0 beside the text "0/2", until the screen's code sets
    // real values.
    menu->trophyBarFill = built.Get<engine::Image>("TopBar/Trophies/BarFill");
    menu->name = built.Get<engine::Text>("Name");
    menu->rarity = built.Get<engine::Text>("Rarity");
    menu->charGroup = At(built, "CharGroup");
    menu->hoopGroup = At(built, "HoopGroup");
    menu->petGroup = At(built, "PetGroup");
    // The whole group is handed over, not just its button, so the button and its disabled cover
    // move and hide together.
    menu->playAdGroup = At(built, "PlayAd");
    menu->unlockRandomGroup = At(built, "UnlockRandom");
    menu->bgChars = ObjectAt(built, "BGChars");
    menu->bgHoops = ObjectAt(built, "BGHoops");
    menu->bgPets = ObjectAt(built, "BGPets");
    // These three are the gold plates behind the tab buttons, not the item panel; they mark which
    // tab is chosen.
    menu->panelChars = ObjectAt(built, "Tabs/CharactersOn");
    menu->panelHoops = ObjectAt(built, "Tabs/HoopsOn");
    menu->panelPets = ObjectAt(built, "Tabs/PetsOn");
    // The table holds just one slot and one page group, so further items and pages have to come
    // from the screen's code, starting from these two.
    menu->firstItem = At(built, SLOT);
    menu->firstItemGroup = At(built, "Panel/PanelObjectsGroup/Scroll View/Viewport/Content/Group1");
    menu->leftArrow = ObjectAt(built, "Panel/Left");
    menu->rightArrow = ObjectAt(built, "Panel/Right");
    // This strip shares a row with the two lower buttons: it spans -165 to 165, UnlockRandom -161
    // to 9 and PlayAd 22 to 162. It comes later in the table, so it lies over both while active,
    // and this function leaves it active.
    menu->bgBottom = At(built, "Bottom");
    menu->disabledAdButtonText = built.Get<engine::Text>("PlayAd/DisabledIcon/Text");
    // This object is not in the table; it is looked up by name and must exist before the screen is
    // built. Without it the field keeps its default value, so code that uses the field has to
    // allow for that.
    if (engine::GameObject* shadow = engine::GameObject::Find("PlayerPetShadow")) {
        menu->playerPetShadow = shadow->transform();
    }
    menu->animatedElements = {At(built, "TopBar")};
    menu->animatedScaledElements = {At(built, "Panel"), At(built, "UnlockRandom"), At(built, "PlayAd")};
    // TopBar is also in animatedElements, so both lists act on the same transform; a change to how
    // one moves it must take the other into account.
    menu->elementsAffectedByNotch = {At(built, "TopBar")};

    // The preview models are scaled from world units to canvas units.
    built.transform("CharGroup")->SetLocalScale({56.0f, 56.0f, 56.0f});
    // Each group has its own factor, so one world unit becomes 42 canvas units for a hoop but 56
    // for a player and 80 for a pet.
    built.transform("HoopGroup")->SetLocalScale({42.0f, 42.0f, 42.0f});
    built.transform("PetGroup")->SetLocalScale({80.0f, 80.0f, 80.0f});
    // Undoes the parent's scale of 56 in width and height, so the shadow keeps its table size of
    // 130 by 30. Without this it would be 130 * 56 = 7280 units wide. A new scale for CharGroup
    // needs the matching fraction here.
    built.transform("CharGroup/Shadow")->SetLocalScale({1.0f / 56.0f, 1.0f / 56.0f, 1.0f});
    // The turn is on the group, so whatever is placed under it turns as well, the shadow included.
    built.transform("CharGroup")->SetLocalEulerAngles({0.0f, 180.0f, 0.0f});
    built.transform("HoopGroup")->SetLocalEulerAngles({0.0f, 180.0f, 0.0f});
    // Thirty degrees short of the half turn used for players and hoops, so pets are seen at an
    // angle.
    built.transform("PetGroup")->SetLocalEulerAngles({0.0f, 150.0f, 0.0f});

    engine::GameObject* scroll = built.object("Panel/PanelObjectsGroup/Scroll View");
    engine::GameObject* viewport = built.object("Panel/PanelObjectsGroup/Scroll View/Viewport");
    // A Group has no graphic of its own, so this fully transparent image gives drags something to
    // hit in the gaps between items.
    viewport->AddComponent<engine::Image>()->color = engine::Color(1, 1, 1, 0);
    // Cuts the 1280 wide content down to the 320 wide viewport; without it the neighbouring pages
    // would show beside the panel.
    viewport->AddComponent<engine::RectMask2D>();
    auto* view = scroll->AddComponent<engine::ScrollRect>();
    // The content is what moves and the viewport is the window it moves behind, so the content has
    // to stay a child of the viewport.
    view->content = built.object("Panel/PanelObjectsGroup/Scroll View/Viewport/Content")->rectTransform();
    view->viewport = viewport->rectTransform();
    auto* snapper = scroll->AddComponent<ScrollSnapper>();
    snapper->myScrollRect = view;
    snapper->scrollviewContent = At(built, "Panel/PanelObjectsGroup/Scroll View/Viewport/Content");
    // The page count comes from the screen class, while the content width and the dots are fixed
    // in the table. Changing PAGE_COUNT means changing those as well: each page takes 320 units of
    // width and one pair of dots.
    snapper->numElements = CustomizationScreen::PAGE_COUNT;
    menu->scrollSnapper = snapper;

    // The button is the last child of the slot, so it lies over the plates, icon and text. Being a
    // plain Group, it needs the transparent image to receive taps across its 88 by 78 area.
    engine::GameObject* button = built.object(std::string(SLOT) + "/Button");
    button->AddComponent<engine::Image>()->color = engine::Color(1, 1, 1, 0);
    button->AddComponent<engine::Button>();
    // Gives the slot's button the way back to the screen that has to react to a pick.
    button->AddComponent<ItemButton>()->customizationScreen = menu;
    // The three plates are stacked at the same size, one for each state of an item. They are
    // decoration, so they are taken out of tap handling and leave it to the button above them.
    for (const char* part : {"/BGLocked", "/BGUnlocked", "/BGSelected"}) {
        built.Get<engine::Graphic>(std::string(SLOT) + part)->raycastTarget = false;
    }
    // Backgrounds, tab plates, glow and shadows only decorate, so they must not take taps meant
    // for the controls. Looking them up as Graphic lets one loop handle both the Image and the
    // RawImage elements. A path added here must name a node that has a graphic, since the result
    // is used at once.
    for (const char* face : {"BGChars", "BGHoops", "BGPets", "Tabs/CharactersOn", "Tabs/HoopsOn",
                             "Tabs/PetsOn", "Spotlight", "CharGroup/Shadow", "PetGroup/Shadow"}) {
        built.Get<engine::Graphic>(face)->raycastTarget = false;
    }

    // One glow picture serves three elements, and the table's colours tell them apart: white at
    // 0.35 for the spotlight, black at 0.45 for the two shadows.
    SetPicture(built, "Spotlight", MenuArt::Glow());
    SetPicture(built, "CharGroup/Shadow", MenuArt::Glow());
    SetPicture(built, "PetGroup/Shadow", MenuArt::Glow());
    // The flag picks the direction: false for Back and the left arrow, true for the right arrow.
    SetPicture(built, "TopBar/Back/Icon", MenuArt::Chevron(false));
    SetPicture(built, "TopBar/Diamonds/Icon", MenuArt::Diamond());
    SetPicture(built, "TopBar/Trophies/Icon", MenuArt::Trophy(palette::WHITE));
    SetPicture(built, "Panel/Left/Icon", MenuArt::Chevron(false));
    SetPicture(built, "Panel/Right/Icon", MenuArt::Chevron(true));
    SetPicture(built, "UnlockRandom/Icon", MenuArt::Diamond());
    SetPicture(built, "PlayAd/BG/Icon", MenuArt::Diamond());

    OnClick(built, "TopBar/Back", menu, &CustomizationScreen::BackButtonCallback);
    OnClick(built, "TopBar/Trophies", menu, &CustomizationScreen::TrophyInfoCallback);
    OnClick(built, "Tabs/Characters", menu, &CustomizationScreen::CharactersButtonCallback);
    OnClick(built, "Tabs/Hoops", menu, &CustomizationScreen::HoopsButtonCallback);
    OnClick(built, "Tabs/Pets", menu, &CustomizationScreen::PetsButtonCallback);
    // Both arrows share one callback and differ only in the step passed to it, -1 for left and 1
    // for right.
    OnClick(built, "Panel/Left", menu, &CustomizationScreen::LeftRightArrowButtonCallback, -1);
    OnClick(built, "Panel/Right", menu, &CustomizationScreen::LeftRightArrowButtonCallback, 1);
    OnClick(built, "UnlockRandom", menu, &CustomizationScreen::UnlockRandomCallback);
    // The click goes on the BG child because PlayAd itself is a Group without a button, whereas
    // UnlockRandom is a button in its own right.
    OnClick(built, "PlayAd/BG", menu, &CustomizationScreen::PlayAdButtonCallback);
    OnClick(built, "TutorialGroup/Panel/OK", menu, &CustomizationScreen::TutorialOkButton);
    // The tutorial is last in the table and fills the screen with a backdrop that catches taps.
    // Left active, it would block the controls below it until the screen's code hid it.
    built.object("TutorialGroup")->SetActive(false);
    // This cover comes after the button face in the same group and would lie over it, so the group
    // starts out showing the button that can be pressed.
    built.object("PlayAd/DisabledIcon")->SetActive(false);
    return menu;
}
