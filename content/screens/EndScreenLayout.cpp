/*
 * Builds the end-of-round screen, which holds a victory group and a defeat group in the same
 * place, with one score below them. The node table creates groups and texts, a loop then slides a
 * banner and a glow beneath each group's texts, and the EndScreen component finally receives both
 * groups and the banner art. Both outcomes are built every time and neither group is hidden here.
 */
#include "content/UiArt.h"
#include "content/UiBuilder.h"
#include "content/screens/ScreenParts.h"
#include "content/screens/Screens.h"

#include "game/screens/EndScreen.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RawImage.h"

#include <string>

#include <array>

namespace palette = ui::palette;
using ui::Kind;

BaseMenu* BuildEndScreen(engine::Transform* canvas) {
    // WinGroup and LostGroup have equal position and size, so swapping them moves nothing else.
    // The captions end just above the score panel: 90 - 66 - 15 = 9, while the panel's top is at
    // -40 + 46 = 6. ScorePanel precedes Score so that the digits draw over it.
    constexpr std::array<ui::Node, 9> NODES{{
        {.path = "Dim", .kind = Kind::Dim, .alpha = 0.55f},
        {.path = "WinGroup", .kind = Kind::Group, .position = {0, 90}, .size = {340, 220}},
        {.path = "WinGroup/Title",
         .kind = Kind::Title,
         .position = {0, 6},
         .size = {220, 60},
         .text = "VICTORY!",
         .color = palette::WHITE,
         .fontSize = 40},
        {.path = "WinGroup/Caption",
         .kind = Kind::Title,
         .position = {0, -66},
         .size = {300, 30},
         .text = "ROUND WON",
         .color = palette::GOLD,
         .fontSize = 22},
        {.path = "LostGroup", .kind = Kind::Group, .position = {0, 90}, .size = {340, 220}},
        {.path = "LostGroup/Title",
         .kind = Kind::Title,
         .position = {0, 6},
         .size = {220, 60},
         .text = "DEFEAT",
         .color = palette::WHITE,
         .fontSize = 40},
        {.path = "LostGroup/Caption",
         .kind = Kind::Title,
         .position = {0, -66},
         .size = {300, 30},
         .text = "ROUND LOST",
         .color = palette::SILVER,
         .fontSize = 22},
        {.path = "ScorePanel",
         .kind = Kind::Flat,
         .position = {0, -40},
         .size = {210, 92},
         .color = palette::NIGHT_DEEP,
         .radius = 28.0f,
         .alpha = 0.8f},
        {.path = "Score",
         .kind = Kind::Title,
         .position = {0, -40},
         .size = {240, 80},
         .text = "0 - 0",
         .color = palette::WHITE,
         .fontSize = 64},
    }};
    ui::Built built = ui::BuildScreen("EndScreen", canvas, NODES);
    // The banners go under the titles: built first, then moved before them.
    for (const char* group : {"WinGroup", "LostGroup"}) {
        std::string path = std::string(group) + "/Banner";
        // The banner has no picture yet; the component gets the candidate images further down.
        engine::GameObject* banner = screenparts::AddPicture(built, path, {0, 0}, {330, 116}, nullptr);
        banner->transform()->SetSiblingIndex(0);
        engine::GameObject* glow =
            screenparts::AddPicture(built, std::string(group) + "/Glow", {0, 0}, {420, 300}, UiArt::Glow());
        // Taking index 0 after the banner did pushes the banner to 1, so the group draws glow,
        // banner, title, caption. Swapping the two moves would put the glow over the banner.
        glow->transform()->SetSiblingIndex(0);
        if (auto* picture = glow->GetComponent<engine::RawImage>()) {
            bool won = std::string(group) == "WinGroup";
            picture->color = engine::Color::Hex(won ? palette::GOLD : palette::SILVER, won ? 0.55f : 0.2f);
        }
    }
    auto* screen = built.root->AddComponent<EndScreen>();
    screen->type = MenuType::EndScreen;
    screen->winGroup = built.object("WinGroup");
    screen->lostGroup = built.object("LostGroup");
    // Environments count from 1 but the lists from 0: the banner for env 3 is at index 2 in both
    // lists.
    for (int env = 1; env <= 5; ++env) {
        screen->winBannerImages.push_back(UiArt::ResultBanner(env, true));
        screen->loseBannerImages.push_back(UiArt::ResultBanner(env, false));
    }
    // Score and ScorePanel are siblings, not parent and child, so each has to be listed to be
    // animated.
    screen->animatedScaledElements = {built.transform("WinGroup"), built.transform("LostGroup"),
                                      built.transform("Score"), built.transform("ScorePanel")};
    return screen;
}
