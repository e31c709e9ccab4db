/*
 * Builds the main menu from a single node table and returns its MainMenu component. After the tree
 * exists, the function fills the component's fields by path, puts pictures on the icon nodes,
 * attaches the two tutorial hands and connects the buttons to MainMenu methods. Four overlay
 * groups are switched off at the very end, once everything inside them has been set up. Paths are
 * plain strings repeated in the table and in the function, so both places have to change together.
 */
#include "content/screens/ScreenLayouts.h"

#include "content/MenuArt.h"
#include "content/screens/ScreenKit.h"
#include "game/screens/HandAnimator.h"
#include "game/screens/MainMenu.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <array>

using namespace ui;
using screenkit::At;
using screenkit::ObjectAt;
using screenkit::OnClick;
using screenkit::SetPicture;

namespace {

// Anchors for the middle of the top and bottom edges. Under TOP a negative y moves down into the
// screen, under BOTTOM a positive y moves up, so these nodes keep their distance to the edge on
// screens of different heights.
constexpr engine::Vector2 TOP{0.5f, 1.0f};
constexpr engine::Vector2 BOTTOM{0.5f, 0.0f};

// The array length is deduced, so rows can be added without updating a count. Order matters:
// parents precede children, and later siblings draw over earlier ones, which puts the welcome
// overlay above the menu. The progress bar relies on this too: track, fill, then value text, with
// a 184 by 18 fill centred in a 190 by 24 track for an even rim of 3. At the bottom, Play ends at
// 108 + 37 = 145 and the CUSTOMIZE caption starts at 210 - 44 - 11 = 155, leaving 10 between them.
constexpr auto NODES = std::to_array<Node>({
    {.path = "TopBar", .kind = Kind::Group, .position = {0, -38}, .size = {360, 60}, .anchor = TOP},
    {.path = "TopBar/Diamonds",
     .kind = Kind::Flat,
     .position = {-112, 0},
     .size = {118, 40},
     .color = palette::NIGHT_DEEP,
     .radius = 20,
     .alpha = 0.75f},
    {.path = "TopBar/Diamonds/Icon", .kind = Kind::Picture, .position = {-42, 1}, .size = {34, 34}},
    {.path = "TopBar/Diamonds/Value",
     .kind = Kind::Title,
     .position = {14, 0},
     .size = {78, 34},
     .text = "0",
     .fontSize = 22},
    {.path = "TopBar/Name",
     .kind = Kind::RoundButton,
     .position = {88, 0},
     .size = {48, 48},
     .color = palette::PURPLE},
    {.path = "TopBar/Name/Icon", .kind = Kind::Picture, .position = {0, 3}, .size = {30, 30}},
    {.path = "TopBar/Settings",
     .kind = Kind::RoundButton,
     .position = {144, 0},
     .size = {48, 48},
     .color = palette::BLUE},
    {.path = "TopBar/Settings/Icon", .kind = Kind::Picture, .position = {0, 3}, .size = {32, 32}},
    {.path = "CrossPromo",
     .kind = Kind::RoundButton,
     .position = {144, -100},
     .size = {52, 52},
     .color = palette::RED,
     .anchor = TOP},
    {.path = "CrossPromo/Icon", .kind = Kind::Picture, .position = {0, 3}, .size = {36, 36}},
    {.path = "CrossPromo/Label",
     .kind = Kind::Title,
     .position = {0, -34},
     .size = {80, 20},
     .text = "FREE",
     .fontSize = 14},

    {.path = "TournamentInfo",
     .kind = Kind::Panel,
     .position = {0, -205},
     .size = {296, 168},
     .color = palette::CARD,
     .anchor = TOP,
     .radius = 24},
    {.path = "TournamentInfo/Title",
     .kind = Kind::Title,
     .position = {0, 54},
     .size = {270, 34},
     .text = "TOURNAMENT 1",
     .color = palette::ORANGE,
     .fontSize = 26},
    {.path = "TournamentInfo/CityName",
     .kind = Kind::Title,
     .position = {0, 22},
     .size = {270, 30},
     .text = "",
     .color = palette::INK,
     .fontSize = 22},
    {.path = "TournamentInfo/RoundNumber",
     .kind = Kind::Label,
     .position = {0, -6},
     .size = {270, 22},
     .text = "ROUND 1",
     .color = palette::MUTED_INK,
     .fontSize = 16},
    {.path = "TournamentInfo/Flag", .kind = Kind::Picture, .position = {-114, -48}, .size = {42, 28}},
    {.path = "TournamentInfo/BarTrack",
     .kind = Kind::Flat,
     .position = {6, -48},
     .size = {190, 24},
     .color = palette::CARD_EDGE,
     .radius = 12},
    {.path = "TournamentInfo/BarFill",
     .kind = Kind::Bar,
     .position = {6, -48},
     .size = {184, 18},
     .color = palette::GOLD,
     .radius = 9,
     .fill = 0},
    {.path = "TournamentInfo/BarFill/Mask", .kind = Kind::Group, .position = {0, 0}, .size = {10, 10}},
    {.path = "TournamentInfo/BarFill/Mask/Triangle",
     .kind = Kind::Flat,
     .position = {0, 0},
     .size = {8, 16},
     .color = palette::GOLD_DEEP,
     .radius = 3},
    {.path = "TournamentInfo/BarValue",
     .kind = Kind::Title,
     .position = {6, -48},
     .size = {180, 22},
     .text = "0/2",
     .fontSize = 16},
    {.path = "TournamentInfo/TrophyIcon", .kind = Kind::Picture, .position = {118, -48}, .size = {30, 30}},

    {.path = "Customization",
     .kind = Kind::RoundButton,
     .position = {-100, 210},
     .size = {70, 70},
     .color = palette::PURPLE,
     .anchor = BOTTOM},
    {.path = "Customization/Icon", .kind = Kind::Picture, .position = {0, 4}, .size = {42, 42}},
    {.path = "Customization/Label",
     .kind = Kind::Title,
     .position = {0, -44},
     .size = {120, 22},
     .text = "CUSTOMIZE",
     .fontSize = 14},
    {.path = "Customization/RedDot",
     .kind = Kind::Flat,
     .position = {26, 26},
     .size = {18, 18},
     .color = palette::RED,
     .radius = 9},
    {.path = "Trophies",
     .kind = Kind::RoundButton,
     .position = {100, 210},
     .size = {70, 70},
     .color = palette::GOLD,
     .anchor = BOTTOM},
    {.path = "Trophies/Icon", .kind = Kind::Picture, .position = {0, 4}, .size = {44, 44}},
    {.path = "Trophies/Label",
     .kind = Kind::Title,
     .position = {0, -44},
     .size = {120, 22},
     .text = "TOUR",
     .fontSize = 14},
    {.path = "Play",
     .kind = Kind::Button,
     .position = {0, 108},
     .size = {230, 74},
     .text = "TAP TO PLAY",
     .color = palette::GREEN,
     .fontSize = 30,
     .anchor = BOTTOM,
     .radius = 24},

    {.path = "CrossPromoDiamonds", .kind = Kind::Group, .position = {0, 0}, .size = {60, 60}},
    {.path = "CrossPromoDiamonds/Icon", .kind = Kind::Picture, .position = {0, 6}, .size = {44, 44}},
    {.path = "CrossPromoDiamonds/Value",
     .kind = Kind::Title,
     .position = {0, -28},
     .size = {100, 28},
     .text = "+0",
     .fontSize = 22},

    {.path = "TutorialGroup", .kind = Kind::Group, .stretch = true},
    {.path = "TutorialGroup/Hint",
     .kind = Kind::Title,
     .position = {0, 292},
     .size = {320, 60},
     .text = "NEW CHARACTERS\nAND HOOPS!",
     .fontSize = 22,
     .anchor = BOTTOM},
    {.path = "TutorialGroup/Hand", .kind = Kind::Picture, .position = {0, 0}, .size = {64, 64}},

    {.path = "TourWelcomeGroup", .kind = Kind::Group, .stretch = true},
    {.path = "TourWelcomeGroup/Dim", .kind = Kind::Dim},
    {.path = "TourWelcomeGroup/Panel",
     .kind = Kind::Panel,
     .position = {0, 10},
     .size = {300, 360},
     .color = palette::CARD,
     .radius = 26},
    {.path = "TourWelcomeGroup/Panel/Picture",
     .kind = Kind::Picture,
     .position = {0, 88},
     .size = {264, 132}},
    {.path = "TourWelcomeGroup/Panel/Ribbon",
     .kind = Kind::Panel,
     .position = {0, 176},
     .size = {230, 50},
     .color = palette::ORANGE,
     .radius = 18},
    {.path = "TourWelcomeGroup/Panel/Ribbon/Text",
     .kind = Kind::Title,
     .position = {0, 1},
     .size = {220, 40},
     .text = "WELCOME!",
     .fontSize = 26},
    {.path = "TourWelcomeGroup/Panel/Title",
     .kind = Kind::Title,
     .position = {0, -8},
     .size = {270, 36},
     .text = "THE U.S.A TOUR",
     .color = palette::BLUE,
     .fontSize = 26},
    {.path = "TourWelcomeGroup/Panel/Text",
     .kind = Kind::Label,
     .position = {0, -58},
     .size = {256, 60},
     .text = "Win gold trophies in every city and flop your way to the top of the tour!",
     .color = palette::INK,
     .fontSize = 16},
    {.path = "TourWelcomeGroup/Panel/Button",
     .kind = Kind::Button,
     .position = {0, -134},
     .size = {190, 58},
     .text = "LET'S GO",
     .color = palette::GREEN,
     .fontSize = 26},

    {.path = "TourWelcomeTutorialGroup", .kind = Kind::Group, .stretch = true},
    {.path = "TourWelcomeTutorialGroup/Hint",
     .kind = Kind::Title,
     .position = {0, 292},
     .size = {320, 60},
     .text = "SEE THE TOUR MAP",
     .fontSize = 22,
     .anchor = BOTTOM},
    {.path = "TourWelcomeTutorialGroup/Hand", .kind = Kind::Picture, .position = {0, 0}, .size = {64, 64}},
});

} // namespace

// Returns the concrete MainMenu type. The component sits on the screen root, and the handlers and
// the customization hand below all refer to this one instance.
MainMenu* BuildMainMenu(engine::Transform* canvas) {
    Built built = BuildScreen("MainMenu", canvas, NODES);
    auto* menu = built.root->AddComponent<MainMenu>();
    menu->type = MenuType::MainMenuScreen;
    menu->diamondValue = built.Get<engine::Text>("TopBar/Diamonds/Value");
    // This is the text on the progress bar, which starts as "0/2", and not a part of the Trophies
    // button.
    menu->trophiesValue = built.Get<engine::Text>("TournamentInfo/BarValue");
    // The flag is a picture node that gets no image in this function; the menu receives its
    // RawImage to set one.
    menu->flagImage = built.Get<engine::RawImage>("TournamentInfo/Flag");
    // The bar is fetched as an Image, unlike the picture nodes, which carry a RawImage. Its fill
    // starts at 0 in the table.
    menu->trophyBarFill = built.Get<engine::Image>("TournamentInfo/BarFill");
    menu->tournamentInfoGroup = At(built, "TournamentInfo");
    // The shadow is not part of this screen but is searched for by name among existing objects, so
    // it must exist before the menu is built. If it is not found, the field keeps its default and
    // the rest of the menu is still built.
    if (engine::GameObject* shadow = engine::GameObject::Find("PlayerPetShadow")) {
        menu->playerPetShadow = shadow->transform();
    }
    menu->crossPromoButton = ObjectAt(built, "CrossPromo");
    // The dot is 18 wide at offset 26 in a 70 wide button, so it reaches from 17 to 35 and ends
    // exactly at the button's corner.
    menu->redDot = ObjectAt(built, "Customization/RedDot");
    menu->crossPromoDiamondsGroup = At(built, "CrossPromoDiamonds");
    // Two separate lists, for two kinds of animation: the top bar and tournament card go here, the
    // three lower buttons into the scaled list. Children are not listed because they follow their
    // parent.
    menu->animatedElements = {At(built, "TopBar"), At(built, "TournamentInfo")};
    menu->animatedScaledElements = {At(built, "Play"), At(built, "Customization"), At(built, "Trophies")};
    // CrossPromo hangs below the top bar but is its sibling, so it needs its own entry to shift
    // along with it. TournamentInfo is also anchored to the top but is not in this list.
    menu->elementsAffectedByNotch = {At(built, "TopBar"), At(built, "CrossPromo")};

    SetPicture(built, "TopBar/Diamonds/Icon", MenuArt::Diamond());
    SetPicture(built, "TopBar/Name/Icon", MenuArt::Person());
    SetPicture(built, "TopBar/Settings/Icon", MenuArt::Gear());
    SetPicture(built, "CrossPromo/Icon", MenuArt::Gift());
    // The same trophy drawing is used twice in different colours: gold beside the progress bar,
    // white on the button, whose own face is already gold.
    SetPicture(built, "TournamentInfo/TrophyIcon", MenuArt::Trophy(palette::GOLD));
    SetPicture(built, "Customization/Icon", MenuArt::Shirt());
    SetPicture(built, "Trophies/Icon", MenuArt::Trophy(palette::WHITE));
    SetPicture(built, "CrossPromoDiamonds/Icon", MenuArt::Diamond());
    SetPicture(built, "TourWelcomeGroup/Panel/Picture", MenuArt::Skyline());
    // Both tutorial groups use the same hand picture; what sets them apart is the hand type
    // assigned below.
    for (const char* hand : {"TutorialGroup/Hand", "TourWelcomeTutorialGroup/Hand"}) {
        SetPicture(built, hand, MenuArt::Hand());
    }
    auto* customizationHand = built.object("TutorialGroup/Hand")->AddComponent<HandAnimator>();
    // The hand type tells the animator which button this hand belongs to. This hand also gets a
    // pointer to the menu, while the one for the trophies button gets only its type.
    customizationHand->handType = HandType::CustomizationScreenButton;
    customizationHand->mainMenu = menu;
    // Turns this hand by a quarter turn about z; the other keeps the picture's own direction.
    customizationHand->transform()->SetLocalEulerAngles({0.0f, 0.0f, -90.0f});
    built.object("TourWelcomeTutorialGroup/Hand")->AddComponent<HandAnimator>()->handType =
        HandType::TrophiesButton;

    // Each path here names a Button or RoundButton node, and the handler is a MainMenu method
    // bound to this instance. The captions do not always match the method: the button labelled
    // TOUR is Trophies and calls TrophyInfoCallback.
    OnClick(built, "Play", menu, &MainMenu::TapToPlayCallback);
    OnClick(built, "Customization", menu, &MainMenu::CustomizationCallback);
    OnClick(built, "TopBar/Name", menu, &MainMenu::NameCallback);
    OnClick(built, "TopBar/Settings", menu, &MainMenu::SettingsCallback);
    OnClick(built, "Trophies", menu, &MainMenu::TrophyInfoCallback);
    OnClick(built, "CrossPromo", menu, &MainMenu::CrossPromoCallback);
    OnClick(built, "TourWelcomeGroup/Panel/Button", menu, &MainMenu::WelcomeScreenButtonCallback);

    // Hidden last, after their pictures, hands and the welcome button's handler are in place.
    // Hiding a group covers everything below it, so the children need no entries. A new overlay
    // that should not show at first has to be added to this list.
    for (const char* hidden :
         {"CrossPromoDiamonds", "TutorialGroup", "TourWelcomeGroup", "TourWelcomeTutorialGroup"}) {
        built.object(hidden)->SetActive(false);
    }
    return menu;
}
