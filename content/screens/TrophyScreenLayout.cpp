/*
 * Assembles the trophy screen as a tree of UI objects under a canvas and returns the TrophyScreen
 * component that drives it. The backdrop and top bar go in first, then a table of nodes, then
 * pictures placed inside those nodes by path. The component joins the root last, when the objects
 * it points to exist and can be looked up. Taps reach it through handlers that hold its pointer.
 * The layout itself makes no choice between the win and loss parts or between the buttons.
 */
#include "content/UiArt.h"
#include "content/UiBuilder.h"
#include "content/screens/ScreenParts.h"
#include "content/screens/Screens.h"

#include "game/screens/DisplayComponents.h"
#include "game/screens/TrophyScreen.h"

#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"

#include <array>

namespace palette = ui::palette;
using ui::Kind;

BaseMenu* BuildTrophyScreen(engine::Transform* canvas) {
    ui::Built built = ui::BuildScreen("TrophyScreen", canvas, {});
    screenparts::AddBackdrop(built, true);
    screenparts::AddTopBar(built, true);
    // LookInside and ContinueButton sit 30 units apart with heights of 74 and 70, and NoThanks is
    // 50 below ContinueButton, so their boxes overlap and showing all three at once would stack
    // them. TrophyGroup and YouLost share the middle of the screen in the same way.
    constexpr std::array<ui::Node, 9> NODES{{
        {.path = "TitleText",
         .kind = Kind::Title,
         .position = {0, 200},
         .size = {330, 56},
         .text = "GOLD TROPHY!",
         .color = palette::GOLD,
         .fontSize = 38},
        {.path = "TrophyGroup", .kind = Kind::Group, .position = {0, -50}, .size = {240, 240}},
        {.path = "YouLost", .kind = Kind::Group, .position = {0, 40}, .size = {320, 200}},
        {.path = "YouLost/Title",
         .kind = Kind::Title,
         .position = {0, 30},
         .size = {320, 60},
         .text = "NO TROPHY",
         .color = palette::WHITE,
         .fontSize = 40},
        {.path = "YouLost/Line",
         .kind = Kind::Label,
         .position = {0, -22},
         .size = {300, 50},
         .text = "Win a round to bring home a trophy!",
         .color = palette::SILVER,
         .fontSize = 18},
        {.path = "LookInside",
         .kind = Kind::Button,
         .position = {0, -170},
         .size = {250, 74},
         .text = "CLAIM REWARD",
         .color = palette::GREEN,
         .fontSize = 24},
        {.path = "NoThanks",
         .kind = Kind::Button,
         .position = {0, -250},
         .size = {180, 52},
         .text = "No, thanks",
         .color = 0x5A6B8C,
         .fontSize = 20},
        {.path = "ContinueButton",
         .kind = Kind::Button,
         .position = {0, -200},
         .size = {230, 70},
         .text = "CONTINUE",
         .color = palette::GREEN,
         .fontSize = 28},
        {.path = "TrophyGroup/Base", .kind = Kind::Group, .position = {0, 0}, .size = {10, 10}},
    }};
    ui::BuildInto(built, built.root, NODES);
    // The caption has no row in NODES, so it is looked up, and the shift is skipped when it is
    // absent. Moving it 18 to the right makes room for the badge, which covers x -114 to -70 in a
    // button whose left edge is at -125.
    if (auto* caption = built.Get<engine::Text>("LookInside/Text")) {
        caption->transform()->SetLocalPosition(caption->transform()->localPosition() +
                                               engine::Vector3{18, 0, 0});
    }
    screenparts::AddPicture(built, "LookInside/Badge", {-92, 3}, {44, 44}, UiArt::VideoBadge());
    screenparts::AddPicture(built, "TrophyGroup/Glow", {0, 90}, {340, 340}, UiArt::Glow())
        ->GetComponent<engine::RawImage>()
        ->color = engine::Color::Hex(palette::GOLD, 0.5f);
    // The gold, silver and bronze pictures share one spot and size, so whichever is shown fills
    // the same place. The screen component gets just their parent, through trophyGroup.
    screenparts::AddPicture(built, "TrophyGroup/TrophyGold", {0, 80}, {210, 210},
                            UiArt::Trophy(UiArt::TrophyKind::Gold));
    screenparts::AddPicture(built, "TrophyGroup/TrophySilver", {0, 80}, {210, 210},
                            UiArt::Trophy(UiArt::TrophyKind::Silver));
    screenparts::AddPicture(built, "TrophyGroup/TrophyBronze", {0, 80}, {210, 210},
                            UiArt::Trophy(UiArt::TrophyKind::Bronze));
    engine::GameObject* shine =
        screenparts::AddPicture(built, "TrophyGroup/ShineLine", {-45, 106}, {22, 96}, UiArt::Shine());
    shine->transform()->SetLocalRotation(engine::Quaternion::Euler({0, 0, -20}));
    shine->AddComponent<ShineLine>();
    const engine::Vector2 sparkles[3] = {{-92, 160}, {96, 130}, {70, 30}};
    for (int i = 0; i < 3; ++i) {
        engine::GameObject* sparkle =
            screenparts::AddPicture(built, "TrophyGroup/Sparkle" + std::to_string(i + 1), sparkles[i],
                                    {44, 44}, UiArt::SparkleStar());
        // The offsets are 0, 0.7 and 1.4, which keeps the three stars from running in step.
        sparkle->AddComponent<Sparkle>()->timeOffset = 0.7f * static_cast<float>(i);
    }

    // The fields below are filled by path, so renaming a node above means changing its path here
    // and in the click handlers too.
    auto* screen = built.root->AddComponent<TrophyScreen>();
    screen->type = MenuType::TrophyScreen;
    screen->diamondValue = built.Get<engine::Text>("TopBar/Diamonds/Value");
    screen->trophiesValue = built.Get<engine::Text>("TopBar/Trophies/Value");
    screen->trophyBarFill = built.Get<engine::Image>("TopBar/Trophies/Bar/Fill");
    screen->trophyGroup = built.transform("TrophyGroup");
    screen->titleText = built.object("TitleText");
    screen->lookInside = built.object("LookInside");
    screen->noThanks = built.object("NoThanks");
    screen->continueButton = built.object("ContinueButton");
    screen->animatedScaledElements = {built.transform("TitleText")};
    screen->elementsAffectedByNotch = {built.transform("TopBar")};
    // The handlers hold a plain pointer to the component. It sits on the root above these buttons,
    // so it belongs to the same tree as the objects that call it.
    screenparts::OnClick(built, "LookInside", [screen] { screen->LookInsideCallback(); });
    screenparts::OnClick(built, "NoThanks", [screen] { screen->NoThanksCallback(); });
    screenparts::OnClick(built, "ContinueButton", [screen] { screen->ContinueButtonCallback(); });
    // The trophy bar tells what the next city holds.
    built.object("TopBar/Trophies")->AddComponent<engine::Button>();
    screenparts::OnClick(built, "TopBar/Trophies", [screen] { screen->TrophyInfoCallback(); });
    return screen;
}
