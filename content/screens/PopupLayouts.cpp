/*
 * Builds two modal popups, one to confirm quitting a tournament and one to say that no video is
 * available. Both follow the same steps: a node table with a dim layer and a card, a component on
 * the root marked as a popup, and button handlers that call back into that component.
 */
#include "content/UiBuilder.h"
#include "content/screens/ScreenParts.h"
#include "content/screens/Screens.h"

#include "game/screens/Popups.h"

#include "engine/core/GameObject.h"

#include <array>

namespace palette = ui::palette;
using ui::Kind;

// Both answers go to the component: QUIT calls OKButtonCallback, PLAY ON calls
// CancelButtonCallback.
BaseMenu* BuildQuitTournamentPopup(engine::Transform* canvas) {
    // Dim comes first so that the card draws over it. The two buttons sit evenly on the 304 wide
    // card: they span -132 to -8 and 8 to 132, with 16 between them and 20 to each edge.
    constexpr std::array<ui::Node, 6> NODES{{
        {.path = "Dim", .kind = Kind::Dim},
        {.path = "Panel",
         .kind = Kind::Panel,
         .position = {0, 20},
         .size = {304, 264},
         .color = palette::CARD,
         .radius = 26.0f},
        {.path = "Panel/Title",
         .kind = Kind::Title,
         .position = {0, 86},
         .size = {280, 44},
         .text = "QUIT TOURNAMENT?",
         .color = palette::INK,
         .fontSize = 26},
        {.path = "Panel/Body",
         .kind = Kind::Label,
         .position = {0, 20},
         .size = {260, 70},
         .text = "This match and the tournament's results so far will be lost.",
         .color = palette::MUTED_INK,
         .fontSize = 17},
        {.path = "Panel/OKButton",
         .kind = Kind::Button,
         .position = {-70, -78},
         .size = {124, 58},
         .text = "QUIT",
         .color = palette::RED,
         .fontSize = 22},
        {.path = "Panel/CancelButton",
         .kind = Kind::Button,
         .position = {70, -78},
         .size = {124, 58},
         .text = "PLAY ON",
         .color = palette::GREEN,
         .fontSize = 22},
    }};
    ui::Built built = ui::BuildScreen("QuitTournamentPopup", canvas, NODES);
    auto* screen = built.root->AddComponent<QuitTournamentPopup>();
    screen->type = MenuType::QuitTournamentScreen;
    screen->isPopup = true;
    // Only the card is scaled, and its texts and buttons with it; the dim layer is a sibling and
    // keeps its full size.
    screen->animatedScaledElements = {built.transform("Panel")};
    screenparts::OnClick(built, "Panel/OKButton", [screen] { screen->OKButtonCallback(); });
    screenparts::OnClick(built, "Panel/CancelButton", [screen] { screen->CancelButtonCallback(); });
    return screen;
}

// A notice with a single button, so there is no cancel path to connect.
BaseMenu* BuildNoAdAvailablePopup(engine::Transform* canvas) {
    // The rows are stacked without overlap on a card reaching from -125 to 125: title 58 to 102,
    // body -21 to 49, button -103 to -45. A longer body text has only this 70 high box.
    constexpr std::array<ui::Node, 5> NODES{{
        {.path = "Dim", .kind = Kind::Dim},
        {.path = "Panel",
         .kind = Kind::Panel,
         .position = {0, 20},
         .size = {300, 250},
         .color = palette::CARD,
         .radius = 26.0f},
        {.path = "Panel/Title",
         .kind = Kind::Title,
         .position = {0, 80},
         .size = {280, 44},
         .text = "NO VIDEO",
         .color = palette::INK,
         .fontSize = 28},
        {.path = "Panel/Body",
         .kind = Kind::Label,
         .position = {0, 14},
         .size = {256, 70},
         .text = "There is no video to watch right now. Please try again later.",
         .color = palette::MUTED_INK,
         .fontSize = 17},
        {.path = "Panel/OKButton",
         .kind = Kind::Button,
         .position = {0, -74},
         .size = {150, 58},
         .text = "OK",
         .color = palette::BLUE,
         .fontSize = 24},
    }};
    ui::Built built = ui::BuildScreen("NoAdAvailablePopup", canvas, NODES);
    auto* screen = built.root->AddComponent<NoAdAvailablePopup>();
    // The enum value is spelled with "Ads", the class and the screen name with "Ad", which matters
    // when searching for uses.
    screen->type = MenuType::NoAdsAvailablePopup;
    screen->isPopup = true;
    screen->animatedScaledElements = {built.transform("Panel")};
    screenparts::OnClick(built, "Panel/OKButton", [screen] { screen->OKButtonCallback(); });
    return screen;
}
