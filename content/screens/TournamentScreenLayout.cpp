/*
 * Builds the tournament overview: a heading, a card with one row per round, a cup in the final's
 * row and a continue button. The hierarchy grows in steps, parents before children: backdrop and
 * top bar, then the card, then each row with its two sides, then the cups. The TournamentScreen
 * component comes last, because its references are looked up by path among the finished nodes.
 * Names, faces and the title stay empty here for the screen to supply.
 */
#include "content/UiArt.h"
#include "content/UiBuilder.h"
#include "content/screens/ScreenParts.h"
#include "content/screens/Screens.h"

#include "game/screens/TournamentScreen.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"

#include <array>
#include <string>
#include <vector>

namespace palette = ui::palette;
using ui::Kind;

namespace {

// One side of a row: a disc in the side's colour with the face on it, the cross over it and the name below.
void AddSide(ui::Built& built, const std::string& row, const char* group, float x, unsigned color) {
    // All paths of a side start with its row and group, such as
    // "Panel/Holder1/PlayerIconGroup/Name", so the same node names can repeat in all rows without
    // a clash.
    std::string base = row + "/" + group;
    // The nodes only view their paths, which therefore live here until the build is done.
    const std::string frame = base + "/Frame";
    const std::string name = base + "/Name";
    std::vector<ui::Node> nodes = {
        {.path = base, .kind = Kind::Group, .position = {x, 6}, .size = {110, 96}},
        {.path = frame,
         .kind = Kind::Flat,
         .position = {0, 10},
         .size = {70, 70},
         .color = color,
         .radius = 35.0f},
        {.path = name,
         .kind = Kind::Title,
         .position = {0, -38},
         .size = {116, 22},
         .text = "",
         .color = palette::INK,
         .fontSize = 15},
    };
    ui::BuildInto(built, built.root, nodes);
    // The face has no texture yet. At 62 units on a disc of 70 it leaves a coloured rim of 4. The
    // cross is added after it at the same centre, so it lies over the face.
    screenparts::AddPicture(built, base + "/Icon", {0, 10}, {62, 62}, nullptr);
    screenparts::AddPicture(built, base + "/X", {0, 10}, {64, 64}, UiArt::Cross());
}

// Indexed from 0, while the row paths count from 1: "SEMI-FINAL" at index 1 belongs to
// "Panel/Holder2".
const char* ROUND_NAMES[3] = {"QUARTER-FINAL", "SEMI-FINAL", "FINAL"};

} // namespace

BaseMenu* BuildTournamentScreen(engine::Transform* canvas) {
    // With an empty node list this makes only the root, so the backdrop becomes the first thing in
    // it and lies behind the rest.
    ui::Built built = ui::BuildScreen("TournamentScreen", canvas, {});
    screenparts::AddBackdrop(built, false);
    screenparts::AddTopBar(built, true);
    constexpr std::array<ui::Node, 4> NODES{{
        {.path = "Heading",
         .kind = Kind::Label,
         .position = {0, 232},
         .size = {300, 24},
         .text = "TOURNAMENT",
         .color = palette::MUTED_INK,
         .fontSize = 16},
        {.path = "Title",
         .kind = Kind::Title,
         .position = {0, 204},
         .size = {330, 44},
         .text = "",
         .color = palette::WHITE,
         .fontSize = 30},
        {.path = "Panel",
         .kind = Kind::Panel,
         .position = {0, 4},
         .size = {324, 350},
         .color = palette::CARD,
         .radius = 26.0f},
        {.path = "ContinueButton",
         .kind = Kind::Button,
         .position = {0, -228},
         .size = {230, 70},
         .text = "CONTINUE",
         .color = palette::GREEN,
         .fontSize = 28},
    }};
    ui::BuildInto(built, built.root, NODES);
    for (int i = 0; i < 3; ++i) {
        std::string row = "Panel/Holder" + std::to_string(i + 1);
        // The rows are centred at y 112, 0 and -112. At 108 high they are 4 apart, and together
        // they span 166 to -166, which leaves 9 units inside the card's edges at 175 and -175.
        float y = 112.0f - 112.0f * static_cast<float>(i);
        // These are named variables because the nodes only view their paths; a temporary string
        // would be gone before BuildInto reads it.
        const std::string strip = row + "/Strip";
        const std::string roundName = row + "/Round";
        const std::string versus = row + "/VS";
        std::vector<ui::Node> rowNodes = {
            {.path = row, .kind = Kind::Group, .position = {0, y}, .size = {310, 108}},
            {.path = strip,
             .kind = Kind::Flat,
             .position = {0, 0},
             .size = {300, 100},
             .color = i == 2 ? 0xFFF0C8 : palette::CARD_EDGE,
             .radius = 20.0f,
             .alpha = i == 2 ? 1.0f : 0.55f},
            {.path = roundName,
             .kind = Kind::Title,
             .position = {0, 38},
             .size = {124, 20},
             .text = ROUND_NAMES[i],
             .color = i == 2 ? palette::GOLD_DEEP : palette::MUTED_INK,
             .fontSize = 13},
        };
        // The final's row has no "VS", since the trophy group takes the middle there.
        if (i < 2) {
            rowNodes.push_back({.path = versus,
                                .kind = Kind::Title,
                                .position = {0, 6},
                                .size = {60, 40},
                                .text = "VS",
                                .color = palette::ORANGE,
                                .fontSize = 26});
        }
        // The row must exist before its sides are added below it. The sides are 110 wide and
        // centred at -98 and 98, so they leave 86 units free between them, enough for the trophy
        // group's 80.
        ui::BuildInto(built, built.root, rowNodes);
        AddSide(built, row, "PlayerIconGroup", -98.0f, palette::PLAYER_SIDE);
        AddSide(built, row, "AIIconGroup", 98.0f, palette::AI_SIDE);
    }
    std::vector<ui::Node> trophyNodes = {
        {.path = "Panel/Holder3/TrophyGroup", .kind = Kind::Group, .position = {0, -6}, .size = {80, 90}},
        {.path = "Panel/Holder3/TrophyGroup/TrophyName",
         .kind = Kind::Title,
         .position = {0, -32},
         .size = {90, 20},
         .text = "GOLD",
         .color = palette::GOLD_DEEP,
         .fontSize = 15},
    };
    ui::BuildInto(built, built.root, trophyNodes);
    // The three cups share one spot, and none is hidden here, so which of them shows is up to code
    // outside this builder.
    screenparts::AddPicture(built, "Panel/Holder3/TrophyGroup/TrophyGold", {0, 6}, {54, 54},
                            UiArt::Trophy(UiArt::TrophyKind::Gold));
    screenparts::AddPicture(built, "Panel/Holder3/TrophyGroup/TrophySilver", {0, 6}, {54, 54},
                            UiArt::Trophy(UiArt::TrophyKind::Silver));
    screenparts::AddPicture(built, "Panel/Holder3/TrophyGroup/TrophyBronze", {0, 6}, {54, 54},
                            UiArt::Trophy(UiArt::TrophyKind::Bronze));

    auto* screen = built.root->AddComponent<TournamentScreen>();
    screen->type = MenuType::TournamentScreen;
    // These paths come from AddTopBar. The trophy value and the fill are built there whether or
    // not the trophy half is shown.
    screen->diamondValue = built.Get<engine::Text>("TopBar/Diamonds/Value");
    screen->trophiesValue = built.Get<engine::Text>("TopBar/Trophies/Value");
    screen->trophyBarFill = built.Get<engine::Image>("TopBar/Trophies/Bar/Fill");
    screen->title = built.Get<engine::Text>("Title");
    screen->holder1 = built.transform("Panel/Holder1");
    screen->holder2 = built.transform("Panel/Holder2");
    screen->holder3 = built.transform("Panel/Holder3");
    screen->panel = built.transform("Panel");
    screen->continueButton = built.object("ContinueButton");
    screen->animatedScaledElements = {built.transform("Title")};
    screen->elementsAffectedByNotch = {built.transform("TopBar")};
    // The handler keeps a plain pointer to the screen, so it relies on the screen living as long
    // as the button, which sits under the same root.
    screenparts::OnClick(built, "ContinueButton", [screen] { screen->ContinueButtonCallback(); });
    // The trophy bar tells what the next city holds.
    built.object("TopBar/Trophies")->AddComponent<engine::Button>();
    // This has to follow the AddComponent above: the trophy group is a plain flat element, and
    // screenparts::OnClick silently does nothing when it finds no Button at the path.
    screenparts::OnClick(built, "TopBar/Trophies", [screen] { screen->TrophyInfoCallback(); });
    return screen;
}
