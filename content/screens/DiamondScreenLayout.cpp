/*
 * Builds the diamond reward screen under the given canvas and returns it as a BaseMenu. Shared
 * parts and art go in first, then a table of nodes, then the badge, which needs a node from that
 * table as its parent. Node paths tie the steps together: the strings that create nodes are used
 * again to look them up and fill the DiamondScreen fields. Click handlers come last and capture
 * the component, not the local build result.
 */
#include "content/UiArt.h"
#include "content/UiBuilder.h"
#include "content/screens/ScreenParts.h"
#include "content/screens/Screens.h"

#include "game/screens/DiamondScreen.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"

#include <array>

namespace palette = ui::palette;
using ui::Kind;

BaseMenu* BuildDiamondScreen(engine::Transform* canvas) {
    // Starts with an empty node list because later siblings draw over earlier ones: the backdrop,
    // glow and gem must be in place before the table adds the texts that lie on top.
    ui::Built built = ui::BuildScreen("DiamondScreen", canvas, {});
    screenparts::AddBackdrop(built, true);
    screenparts::AddTopBar(built, false);
    screenparts::AddPicture(built, "RewardGlow", {0, 60}, {300, 300}, UiArt::Glow())
        ->GetComponent<engine::RawImage>()
        ->color = engine::Color::Hex(palette::DIAMOND, 0.45f);
    screenparts::AddPicture(built, "RewardGem", {0, 80}, {130, 130}, UiArt::Diamond());
    // The two claim captions share one rectangle, and ContinueButton overlaps ClaimButton: 80 high
    // at -132 spans -172 to -92, 70 high at -140 spans -175 to -105. Showing both of such a pair
    // at once would stack them.
    constexpr std::array<ui::Node, 7> NODES{{
        {.path = "Title",
         .kind = Kind::Title,
         .position = {0, 196},
         .size = {320, 56},
         .text = "DIAMONDS!",
         .color = palette::DIAMOND,
         .fontSize = 40},
        {.path = "Reward",
         .kind = Kind::Title,
         .position = {0, -20},
         .size = {240, 76},
         .text = "+0",
         .color = palette::WHITE,
         .fontSize = 60},
        {.path = "ClaimButton", .kind = Kind::Picture, .position = {0, -132}, .size = {250, 80}},
        {.path = "ClaimButton/2xText",
         .kind = Kind::Title,
         .position = {22, 2},
         .size = {180, 70},
         .text = "CLAIM 2X\nREWARDS",
         .color = palette::WHITE,
         .fontSize = 24},
        {.path = "ClaimButton/5xText",
         .kind = Kind::Title,
         .position = {22, 2},
         .size = {180, 70},
         .text = "CLAIM 5X\nREWARDS",
         .color = palette::GOLD,
         .fontSize = 24},
        {.path = "NoThanksButton",
         .kind = Kind::Button,
         .position = {0, -222},
         .size = {180, 52},
         .text = "No, thanks",
         .color = 0x5A6B8C,
         .fontSize = 20},
        {.path = "ContinueButton",
         .kind = Kind::Button,
         .position = {0, -140},
         .size = {230, 70},
         .text = "CONTINUE",
         .color = palette::GREEN,
         .fontSize = 28},
    }};
    ui::BuildInto(built, built.root, NODES);
    screenparts::AddPicture(built, "ClaimButton/Badge", {-90, 2}, {46, 46}, UiArt::VideoBadge());
    engine::GameObject* claim = built.object("ClaimButton");
    auto* face = claim->GetComponent<engine::RawImage>();
    // ClaimButton is a Picture node, unlike the two Button nodes, so it is made clickable by hand:
    // its image has to accept raycasts and serve as the Button's target graphic.
    face->raycastTarget = true;
    face->texture = UiArt::ClaimFace(2);
    claim->AddComponent<engine::Button>()->targetGraphic = face;

    auto* screen = built.root->AddComponent<DiamondScreen>();
    screen->type = MenuType::DiamondScreen;
    // The table has no TopBar rows; this path exists because the shared top bar was added earlier.
    screen->diamondValue = built.Get<engine::Text>("TopBar/Diamonds/Value");
    screen->diamondCollected = built.Get<engine::Text>("Reward");
    screen->claimButton = claim;
    screen->noThanksButton = built.object("NoThanksButton");
    screen->continueButton = built.object("ContinueButton");
    screen->x2Texture = UiArt::ClaimFace(2);
    screen->x5Texture = UiArt::ClaimFace(5);
    screen->animatedElements = {built.transform("Title")};
    screen->animatedScaledElements = {built.transform("RewardGem")};
    screen->elementsAffectedByNotch = {built.transform("TopBar")};
    screenparts::OnClick(built, "ClaimButton", [screen] { screen->ClaimButtonCallback(); });
    screenparts::OnClick(built, "NoThanksButton", [screen] { screen->NoThanksButtonCallback(); });
    screenparts::OnClick(built, "ContinueButton", [screen] { screen->ContinueButtonCallback(); });
    return screen;
}
