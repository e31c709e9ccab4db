/*
 * Lays out and wires six popups: settings, name entry, the quit question, the shortage of
 * diamonds, the rating request and the ad consent. Each has a constexpr table of nodes, which
 * BuildScreen turns into objects under the canvas. Popup then attaches the menu component to the
 * root, and the builder fills in its references, pictures and click handlers by node path. Those
 * paths are the only link between a table and its builder, so a renamed node has to be renamed in
 * both. What a click does is left to methods of the screen classes.
 */
#include "content/screens/ScreenLayouts.h"

#include "content/MenuArt.h"
#include "content/screens/ScreenKit.h"
#include "game/screens/NameScreen.h"
#include "game/screens/NotEnoughDiamondsPopup.h"
#include "game/screens/MainMenu.h"
#include "game/screens/PersonalizedAdScreen.h"
#include "game/screens/QuitPopup.h"
#include "game/screens/RatePopupScreen.h"
#include "game/screens/SettingsScreen.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

#include <array>

using namespace ui;
using screenkit::At;
using screenkit::OnClick;
using screenkit::SetPicture;

namespace {

// Every popup: the dim backdrop, a cream card, a ribbon with the title across its top edge.
template <class Menu> Menu* Popup(const Built& built, MenuType type) {
    // The menu component sits on the root, next to no other menu, and its fields are filled only
    // after AddComponent has returned, so a menu's constructor can't rely on them.
    auto* menu = built.root->template AddComponent<Menu>();
    menu->type = type;
    menu->isPopup = true;
    // Only the card is listed for the scale animation. The dim backdrop is its sibling, not its
    // parent or child, so it keeps its full size while the card scales. The table must therefore
    // contain a node named "Panel".
    menu->animatedScaledElements = {At(built, "Panel")};
    return menu;
}

// Child positions count from the parent's centre. The card is 420 high, so the ribbon at y 210 is
// centred on its top edge, 26 units above and 26 below. The close button at (136, 196) with a
// radius of 22 reaches x 158, which is 8 beyond the card's side at 150. Each switch carries an
// Active and an Inactive face in the same rectangle, so just one of them can be read at a time. A
// face 54 high, raised by 3, ends level with the top of its 60-high button and leaves 6 units of
// the button showing below.
constexpr auto SETTINGS = std::to_array<Node>({
    {.path = "Dim", .kind = Kind::Dim},
    {.path = "Panel",
     .kind = Kind::Panel,
     .position = {0, 0},
     .size = {300, 420},
     .color = palette::CARD,
     .radius = 26},
    {.path = "Panel/Ribbon",
     .kind = Kind::Panel,
     .position = {0, 210},
     .size = {220, 52},
     .color = palette::BLUE,
     .radius = 18},
    {.path = "Panel/Ribbon/Text",
     .kind = Kind::Title,
     .position = {0, 1},
     .size = {210, 44},
     .text = "SETTINGS",
     .fontSize = 28},
    {.path = "Panel/Close",
     .kind = Kind::RoundButton,
     .position = {136, 196},
     .size = {44, 44},
     .text = "X",
     .color = palette::RED,
     .fontSize = 22},
    {.path = "Panel/Sounds",
     .kind = Kind::Button,
     .position = {0, 120},
     .size = {240, 60},
     .color = palette::GREEN,
     .radius = 22},
    {.path = "Panel/Sounds/Active",
     .kind = Kind::Flat,
     .position = {0, 3},
     .size = {240, 54},
     .color = palette::GREEN,
     .radius = 22},
    {.path = "Panel/Sounds/Active/Icon", .kind = Kind::Picture, .position = {-86, 0}, .size = {36, 36}},
    {.path = "Panel/Sounds/Active/Text",
     .kind = Kind::Title,
     .position = {16, 0},
     .size = {170, 40},
     .text = "SOUND ON",
     .fontSize = 24},
    {.path = "Panel/Sounds/Inactive",
     .kind = Kind::Flat,
     .position = {0, 3},
     .size = {240, 54},
     .color = 0x9AA3B5,
     .radius = 22},
    {.path = "Panel/Sounds/Inactive/Icon", .kind = Kind::Picture, .position = {-86, 0}, .size = {36, 36}},
    {.path = "Panel/Sounds/Inactive/Text",
     .kind = Kind::Title,
     .position = {16, 0},
     .size = {170, 40},
     .text = "SOUND OFF",
     .fontSize = 24},
    {.path = "Panel/Vibrations",
     .kind = Kind::Button,
     .position = {0, 46},
     .size = {240, 60},
     .color = palette::GREEN,
     .radius = 22},
    {.path = "Panel/Vibrations/Active",
     .kind = Kind::Flat,
     .position = {0, 3},
     .size = {240, 54},
     .color = palette::GREEN,
     .radius = 22},
    {.path = "Panel/Vibrations/Active/Icon", .kind = Kind::Picture, .position = {-86, 0}, .size = {36, 36}},
    {.path = "Panel/Vibrations/Active/Text",
     .kind = Kind::Title,
     .position = {16, 0},
     .size = {170, 40},
     .text = "VIBRATION ON",
     .fontSize = 22},
    {.path = "Panel/Vibrations/Inactive",
     .kind = Kind::Flat,
     .position = {0, 3},
     .size = {240, 54},
     .color = 0x9AA3B5,
     .radius = 22},
    {.path = "Panel/Vibrations/Inactive/Icon", .kind = Kind::Picture, .position = {-86, 0}, .size = {36, 36}},
    {.path = "Panel/Vibrations/Inactive/Text",
     .kind = Kind::Title,
     .position = {16, 0},
     .size = {170, 40},
     .text = "VIBRATION OFF",
     .fontSize = 22},
    {.path = "Panel/Holder", .kind = Kind::Group, .position = {0, -90}, .size = {260, 180}},
    {.path = "Panel/Holder/AdsPrivacyButton",
     .kind = Kind::Button,
     .position = {0, 50},
     .size = {240, 48},
     .color = palette::PURPLE,
     .radius = 18},
    {.path = "Panel/Holder/AdsPrivacyButton/Active",
     .kind = Kind::Title,
     .position = {0, 3},
     .size = {220, 36},
     .text = "PERSONALIZED ADS",
     .fontSize = 18},
    {.path = "Panel/Holder/AdsPrivacyButton/Inactive",
     .kind = Kind::Title,
     .position = {0, 3},
     .size = {220, 36},
     .text = "ADS SETTINGS N/A",
     .color = 0xD0D4DE,
     .fontSize = 18},
    {.path = "Panel/Holder/PrivacyPolicyButton",
     .kind = Kind::Button,
     .position = {-62, -8},
     .size = {116, 44},
     .text = "PRIVACY",
     .color = palette::BLUE,
     .fontSize = 16,
     .radius = 16},
    {.path = "Panel/Holder/TOSButton",
     .kind = Kind::Button,
     .position = {62, -8},
     .size = {116, 44},
     .text = "TERMS",
     .color = palette::BLUE,
     .fontSize = 16,
     .radius = 16},
    {.path = "Panel/Holder/PrivacyButton",
     .kind = Kind::Label,
     .position = {0, -58},
     .size = {250, 40},
     .text = "Floppy Hoops keeps your progress on this device only.",
     .color = palette::MUTED_INK,
     .fontSize = 13},
});

// The card stands 40 above the middle, and its children move with it: the ribbon at y 125 is still
// half the card's height of 250. The hint spells out its number, while the field takes its limit
// from NameScreen::NAME_LIMIT, so a change to one calls for a change to the other. Text and
// Placeholder share one spot inside the field, and the input component is told which is which in
// BuildNameScreen.
constexpr auto NAME = std::to_array<Node>({
    {.path = "Dim", .kind = Kind::Dim},
    {.path = "Panel",
     .kind = Kind::Panel,
     .position = {0, 40},
     .size = {300, 250},
     .color = palette::CARD,
     .radius = 26},
    {.path = "Panel/Ribbon",
     .kind = Kind::Panel,
     .position = {0, 125},
     .size = {220, 52},
     .color = palette::PURPLE,
     .radius = 18},
    {.path = "Panel/Ribbon/Text",
     .kind = Kind::Title,
     .position = {0, 1},
     .size = {210, 44},
     .text = "YOUR NAME",
     .fontSize = 26},
    {.path = "Panel/Close",
     .kind = Kind::RoundButton,
     .position = {136, 110},
     .size = {44, 44},
     .text = "X",
     .color = palette::RED,
     .fontSize = 22},
    {.path = "Panel/Hint",
     .kind = Kind::Label,
     .position = {0, 60},
     .size = {260, 30},
     .text = "Up to 8 letters",
     .color = palette::MUTED_INK,
     .fontSize = 16},
    {.path = "Panel/Field",
     .kind = Kind::Flat,
     .position = {0, 10},
     .size = {240, 56},
     .color = palette::WHITE,
     .radius = 16},
    {.path = "Panel/Field/Text",
     .kind = Kind::Title,
     .position = {0, 0},
     .size = {220, 44},
     .text = "",
     .color = palette::INK,
     .fontSize = 28},
    {.path = "Panel/Field/Placeholder",
     .kind = Kind::Label,
     .position = {0, 0},
     .size = {220, 44},
     .text = "Tap to type",
     .color = palette::MUTED_INK,
     .fontSize = 20},
    {.path = "Panel/OK",
     .kind = Kind::Button,
     .position = {0, -70},
     .size = {170, 58},
     .text = "OK",
     .color = palette::GREEN,
     .fontSize = 28},
});

// This popup has no close button; STAY is the way back. The two buttons are 124 wide and centred
// at -68 and 68, so they cover 6 to 130 on either side: a gap of 12 between them and 20 units to
// the card's edge at 150.
constexpr auto QUIT = std::to_array<Node>({
    {.path = "Dim", .kind = Kind::Dim},
    {.path = "Panel",
     .kind = Kind::Panel,
     .position = {0, 0},
     .size = {300, 230},
     .color = palette::CARD,
     .radius = 26},
    {.path = "Panel/Ribbon",
     .kind = Kind::Panel,
     .position = {0, 115},
     .size = {200, 52},
     .color = palette::RED,
     .radius = 18},
    {.path = "Panel/Ribbon/Text",
     .kind = Kind::Title,
     .position = {0, 1},
     .size = {190, 44},
     .text = "QUIT?",
     .fontSize = 28},
    {.path = "Panel/Text",
     .kind = Kind::Label,
     .position = {0, 30},
     .size = {260, 60},
     .text = "Leaving so soon? Your trophies and diamonds are saved.",
     .color = palette::INK,
     .fontSize = 18},
    {.path = "Panel/Cancel",
     .kind = Kind::Button,
     .position = {-68, -60},
     .size = {124, 56},
     .text = "STAY",
     .color = palette::GREEN,
     .fontSize = 24},
    {.path = "Panel/OK",
     .kind = Kind::Button,
     .position = {68, -60},
     .size = {124, 56},
     .text = "QUIT",
     .color = palette::RED,
     .fontSize = 24},
});

// From top to bottom the card holds the icon from y 95 to 25, the text from 20 to -40 and the
// button from -59 to -117, with the card ending at -135. A longer text has only these 60 units of
// height before it nears the button.
constexpr auto NOT_ENOUGH = std::to_array<Node>({
    {.path = "Dim", .kind = Kind::Dim},
    {.path = "Panel",
     .kind = Kind::Panel,
     .position = {0, 0},
     .size = {300, 270},
     .color = palette::CARD,
     .radius = 26},
    {.path = "Panel/Ribbon",
     .kind = Kind::Panel,
     .position = {0, 135},
     .size = {230, 52},
     .color = palette::ORANGE,
     .radius = 18},
    {.path = "Panel/Ribbon/Text",
     .kind = Kind::Title,
     .position = {0, 1},
     .size = {220, 44},
     .text = "OOPS!",
     .fontSize = 28},
    {.path = "Panel/Icon", .kind = Kind::Picture, .position = {0, 60}, .size = {70, 70}},
    {.path = "Panel/Text",
     .kind = Kind::Label,
     .position = {0, -10},
     .size = {260, 60},
     .text = "Not enough diamonds yet. Win matches and collect diamonds on the court!",
     .color = palette::INK,
     .fontSize = 17},
    {.path = "Panel/OK",
     .kind = Kind::Button,
     .position = {0, -88},
     .size = {170, 58},
     .text = "OK",
     .color = palette::GREEN,
     .fontSize = 28},
});

// Star number i stands at x = 48 * (i - 3), so Star1 is at -96, Star3 at 0 and Star5 at 96. With a
// width of 46 they leave gaps of 2. They are plain pictures with no click handler, so the number
// of stars isn't a choice the player makes here. The numbers in the paths must run from 1 to 5
// without a gap, because BuildRatePopupScreen composes them in a loop.
constexpr auto RATE = std::to_array<Node>({
    {.path = "Dim", .kind = Kind::Dim},
    {.path = "Panel",
     .kind = Kind::Panel,
     .position = {0, 0},
     .size = {300, 300},
     .color = palette::CARD,
     .radius = 26},
    {.path = "Panel/Ribbon",
     .kind = Kind::Panel,
     .position = {0, 150},
     .size = {230, 52},
     .color = palette::GOLD_DEEP,
     .radius = 18},
    {.path = "Panel/Ribbon/Text",
     .kind = Kind::Title,
     .position = {0, 1},
     .size = {220, 44},
     .text = "ENJOYING IT?",
     .fontSize = 26},
    {.path = "Panel/Close",
     .kind = Kind::RoundButton,
     .position = {136, 136},
     .size = {44, 44},
     .text = "X",
     .color = palette::RED,
     .fontSize = 22},
    {.path = "Panel/Text",
     .kind = Kind::Label,
     .position = {0, 72},
     .size = {260, 60},
     .text = "If you like Floppy Hoops, please rate it. It helps a lot!",
     .color = palette::INK,
     .fontSize = 18},
    {.path = "Panel/Star1", .kind = Kind::Picture, .position = {-96, 4}, .size = {46, 46}},
    {.path = "Panel/Star2", .kind = Kind::Picture, .position = {-48, 4}, .size = {46, 46}},
    {.path = "Panel/Star3", .kind = Kind::Picture, .position = {0, 4}, .size = {46, 46}},
    {.path = "Panel/Star4", .kind = Kind::Picture, .position = {48, 4}, .size = {46, 46}},
    {.path = "Panel/Star5", .kind = Kind::Picture, .position = {96, 4}, .size = {46, 46}},
    {.path = "Panel/Submit",
     .kind = Kind::Button,
     .position = {0, -90},
     .size = {190, 58},
     .text = "RATE NOW",
     .color = palette::GREEN,
     .fontSize = 26},
});

// There is no close button, so the card itself offers two answers, Agree and DisAgree, besides the
// link. The link is made of two nodes at the same place: a label with the coloured text, and after
// it an empty group, 34 high against the label's 30, that BuildPersonalizedAdScreen turns into the
// clickable area. If the label is moved, the group has to move with it. The dim backdrop sets its
// own alpha here, unlike in the other tables.
constexpr auto CONSENT = std::to_array<Node>({
    {.path = "Dim", .kind = Kind::Dim, .alpha = 0.8f},
    {.path = "Panel",
     .kind = Kind::Panel,
     .position = {0, 0},
     .size = {310, 400},
     .color = palette::CARD,
     .radius = 26},
    {.path = "Panel/Ribbon",
     .kind = Kind::Panel,
     .position = {0, 200},
     .size = {240, 52},
     .color = palette::BLUE,
     .radius = 18},
    {.path = "Panel/Ribbon/Text",
     .kind = Kind::Title,
     .position = {0, 1},
     .size = {230, 44},
     .text = "YOUR PRIVACY",
     .fontSize = 26},
    {.path = "Panel/Text",
     .kind = Kind::Label,
     .position = {0, 88},
     .size = {270, 150},
     .text = "Floppy Hoops is free thanks to ads. May we show you ads picked for your interests? You can "
             "change this at any time in the settings.",
     .color = palette::INK,
     .fontSize = 17},
    {.path = "Panel/LearnMore",
     .kind = Kind::Label,
     .position = {0, -10},
     .size = {200, 30},
     .text = "<color=#3FA9F5>Learn more</color>",
     .color = palette::INK,
     .fontSize = 16},
    {.path = "Panel/LearnMoreButton", .kind = Kind::Group, .position = {0, -10}, .size = {200, 34}},
    {.path = "Panel/Agree",
     .kind = Kind::Button,
     .position = {0, -80},
     .size = {240, 58},
     .text = "YES, PERSONALIZE",
     .color = palette::GREEN,
     .fontSize = 22},
    {.path = "Panel/DisAgree",
     .kind = Kind::Button,
     .position = {0, -150},
     .size = {240, 50},
     .text = "NO, THANKS",
     .color = 0x9AA3B5,
     .fontSize = 20},
});

} // namespace

// Hands the switch groups and the lower holder to the menu, picks the starting state of the ads
// button, then sets the icons and binds the clicks. The node "Panel/Holder/PrivacyButton" is a
// label despite its name and gets no handler; the button for the policy is "PrivacyPolicyButton".
SettingsScreen* BuildSettingsScreen(engine::Transform* canvas) {
    Built built = BuildScreen("SettingsScreen", canvas, SETTINGS);
    auto* menu = Popup<SettingsScreen>(built, MenuType::SettingsScreen);
    menu->soundsGroup = At(built, "Panel/Sounds");
    menu->vibrationsGroup = At(built, "Panel/Vibrations");
    menu->panelHolder = At(built, "Panel/Holder");
    // The ads button has two captions in one place. The menu gets both references, and the popup
    // starts with the Active one showing because the other is switched off just below.
    menu->adsPrivacyButtonActivState = At(built, "Panel/Holder/AdsPrivacyButton/Active");
    menu->adsPrivacyButtonInActivState = At(built, "Panel/Holder/AdsPrivacyButton/Inactive");
    // The result of the lookup is used directly, so this path has to stay in the SETTINGS table.
    // The same holds for the four faces in the loop that follows.
    built.object("Panel/Holder/AdsPrivacyButton/Inactive")->SetActive(false);
    // The faces cover nearly the whole of their buttons. Taking them out of raycasts keeps them
    // from being hit in front of the button that owns the click.
    for (const char* face : {"Panel/Sounds/Active", "Panel/Sounds/Inactive", "Panel/Vibrations/Active",
                             "Panel/Vibrations/Inactive"}) {
        built.Get<engine::Graphic>(face)->raycastTarget = false;
    }
    // Both faces get their icon once, here, so the picture goes with the face and doesn't need to
    // be swapped when a setting changes.
    SetPicture(built, "Panel/Sounds/Active/Icon", MenuArt::Speaker(true));
    SetPicture(built, "Panel/Sounds/Inactive/Icon", MenuArt::Speaker(false));
    SetPicture(built, "Panel/Vibrations/Active/Icon", MenuArt::Vibration(true));
    SetPicture(built, "Panel/Vibrations/Inactive/Icon", MenuArt::Vibration(false));
    // A path without a button is logged and skipped by OnClick, so a mistyped name leaves a single
    // dead button and the popup still opens.
    OnClick(built, "Panel/Close", menu, &SettingsScreen::BackButtonCallback);
    OnClick(built, "Panel/Sounds", menu, &SettingsScreen::SoundsButtonCallback);
    OnClick(built, "Panel/Vibrations", menu, &SettingsScreen::VibrationsButtonCallback);
    OnClick(built, "Panel/Holder/AdsPrivacyButton", menu, &SettingsScreen::AdsPrivacyButtonCallback);
    OnClick(built, "Panel/Holder/PrivacyPolicyButton", menu, &SettingsScreen::PrivacyPolicyButtonCallback);
    OnClick(built, "Panel/Holder/TOSButton", menu, &SettingsScreen::TOSButtonCallback);
    return menu;
}

// Turns the flat "Field" element into a text input after the build, since the table describes only
// how it looks, and then gives the input to the menu, whose OKButton handler can read the name
// from there.
NameScreen* BuildNameScreen(engine::Transform* canvas) {
    Built built = BuildScreen("NameScreen", canvas, NAME);
    auto* menu = Popup<NameScreen>(built, MenuType::NameScreen);
    engine::GameObject* field = built.object("Panel/Field");
    // The lookup above is used without a check, so "Panel/Field" must stay in the NAME table. The
    // component is added to the field itself, while the texts it drives are the field's children.
    auto* input = field->AddComponent<engine::InputField>();
    input->textComponent = built.Get<engine::Text>("Panel/Field/Text");
    input->placeholder = built.Get<engine::Graphic>("Panel/Field/Placeholder");
    // The limit comes from the screen class, so the input and the code that handles the name share
    // one number.
    input->characterLimit = NameScreen::NAME_LIMIT;
    menu->nameInput = input;
    OnClick(built, "Panel/OK", menu, &NameScreen::OKButton);
    OnClick(built, "Panel/Close", menu, &NameScreen::BackButtonCallback);
    return menu;
}

QuitPopup* BuildQuitPopup(engine::Transform* canvas) {
    Built built = BuildScreen("QuitPopup", canvas, QUIT);
    // The menu type is called QuitScreen although the class and the root object are called
    // QuitPopup; a search for one name won't find the other.
    auto* menu = Popup<QuitPopup>(built, MenuType::QuitScreen);
    // OK is the button that reads QUIT and Cancel the one that reads STAY, so the red button
    // confirms leaving.
    OnClick(built, "Panel/OK", menu, &QuitPopup::OKButtonCallback);
    OnClick(built, "Panel/Cancel", menu, &QuitPopup::CancelButtonCallback);
    return menu;
}

NotEnoughDiamondsPopup* BuildNotEnoughDiamondsPopup(engine::Transform* canvas) {
    Built built = BuildScreen("NotEnoughDiamondsPopup", canvas, NOT_ENOUGH);
    auto* menu = Popup<NotEnoughDiamondsPopup>(built, MenuType::NotEnoughDiamondsPopup);
    // The icon node in the table has no image of its own; without this call it would be an empty
    // element.
    SetPicture(built, "Panel/Icon", MenuArt::Diamond());
    OnClick(built, "Panel/OK", menu, &NotEnoughDiamondsPopup::OKButtonCallback);
    return menu;
}

RatePopupScreen* BuildRatePopupScreen(engine::Transform* canvas) {
    Built built = BuildScreen("RatePopupScreen", canvas, RATE);
    auto* menu = Popup<RatePopupScreen>(built, MenuType::RatePopupScreen);
    // The path is composed from the loop counter, giving "Panel/Star1" to "Panel/Star5". The
    // temporary string lives until SetPicture returns, which is long enough for the view it
    // receives. All five stars get the same picture.
    for (int i = 1; i <= 5; ++i) {
        SetPicture(built, "Panel/Star" + std::to_string(i), MenuArt::Star(true));
    }
    OnClick(built, "Panel/Submit", menu, &RatePopupScreen::SubmitButtonCallback);
    OnClick(built, "Panel/Close", menu, &RatePopupScreen::BackButtonCallback);
    return menu;
}

// Besides the usual wiring this one links the popup to the main menu, which is why it alone takes
// a second argument. The pointer is only stored here and not followed.
PersonalizedAdScreen* BuildPersonalizedAdScreen(engine::Transform* canvas, MainMenu* mainMenu) {
    Built built = BuildScreen("PersonalizedAdScreen", canvas, CONSENT);
    auto* menu = Popup<PersonalizedAdScreen>(built, MenuType::PersonalizedAdScreen);
    menu->mainMenu = mainMenu;
    // A fully transparent image gives the empty group a graphic that the pointer can hit, without
    // hiding the "Learn more" label beneath it.
    built.object("Panel/LearnMoreButton")->AddComponent<engine::Image>()->color = engine::Color(1, 1, 1, 0);
    // The button must be added before the OnClick call for this path below: OnClick looks for a
    // Button component, and without one it would log an error and bind nothing.
    built.object("Panel/LearnMoreButton")->AddComponent<engine::Button>();
    OnClick(built, "Panel/Agree", menu, &PersonalizedAdScreen::AgreeButtonCallback);
    OnClick(built, "Panel/DisAgree", menu, &PersonalizedAdScreen::DisAgreeButtonCallback);
    OnClick(built, "Panel/LearnMoreButton", menu, &PersonalizedAdScreen::LearnMoreButton);
    return menu;
}
