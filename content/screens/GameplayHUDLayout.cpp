/*
 * Builds the in-match HUD: score panels for both sides, match timer, modifier display, start
 * countdown, name tags, encouragement text and tutorial hints. One large node table makes most of
 * the tree, and three small tables add nodes to it afterwards. Behaviour is then attached in
 * pieces: Encourage and Tutorial sit on their own nodes, ScorePop and GameplayHUD on the screen
 * root, and the localisation component on the canvas. ScorePop and GameplayHUD share the score
 * nodes, one through transforms and the other through Text components.
 */
#include "content/UiArt.h"
#include "content/ScorePop.h"
#include "content/UiBuilder.h"
#include "content/screens/ScreenParts.h"
#include "content/screens/Screens.h"

#include "game/extras/Encourage.h"
#include "game/extras/GameplayHUD.h"
#include "game/extras/LocalizationManagerGameplay.h"
#include "game/extras/Tutorial.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"

#include <array>

namespace palette = ui::palette;
using ui::Kind;

// Returns the GameplayHUD component, which sits on the root of the new screen. Nodes are looked up
// by the exact path in the tables, so renaming a path means changing its lookups below as well.
BaseMenu* BuildGameplayHUD(engine::Transform* canvas) {
    // The array size must match the number of rows: one row too many does not compile, and a size
    // too large leaves default nodes at the end. Parents come before their children. The top row
    // fits its 352 wide group: the side panels span -174 to -50 and 50 to 174, the timer -42 to
    // 42, which leaves gaps of 8. A 48 wide frame with radius 24 is a circle, and the 44 wide icon
    // over it leaves a ring of 2. The AI panel mirrors the player's x offsets, but only the player
    // has a YOU tag.
    constexpr std::array<ui::Node, 33> NODES{{
        {.path = "Top", .kind = Kind::Group, .position = {0, -44}, .size = {352, 72}, .anchor = {0.5f, 1.0f}},
        {.path = "Top/PlayerPanel",
         .kind = Kind::Panel,
         .position = {-112, 0},
         .size = {124, 66},
         .color = palette::PLAYER_SIDE,
         .radius = 20.0f},
        {.path = "Top/PlayerPanel/Frame",
         .kind = Kind::Flat,
         .position = {-34, 4},
         .size = {48, 48},
         .color = palette::WHITE,
         .radius = 24.0f},
        {.path = "Top/PlayerPanel/Icon", .kind = Kind::Picture, .position = {-34, 4}, .size = {44, 44}},
        {.path = "Top/PlayerPanel/Score",
         .kind = Kind::Title,
         .position = {28, 6},
         .size = {60, 44},
         .text = "0",
         .color = palette::WHITE,
         .fontSize = 38},
        {.path = "Top/PlayerPanel/Name",
         .kind = Kind::Title,
         .position = {0, -26},
         .size = {118, 18},
         .text = "",
         .color = palette::WHITE,
         .fontSize = 13},
        {.path = "Top/PlayerPanel/YouTag",
         .kind = Kind::Flat,
         .position = {-44, 30},
         .size = {40, 18},
         .color = palette::GOLD,
         .radius = 9.0f},
        {.path = "Top/PlayerPanel/YouTag/Text",
         .kind = Kind::Title,
         .size = {40, 18},
         .text = "YOU",
         .color = palette::INK,
         .fontSize = 12},
        {.path = "Top/TimerPanel",
         .kind = Kind::Panel,
         .position = {0, 4},
         .size = {84, 58},
         .color = palette::NIGHT,
         .radius = 18.0f},
        {.path = "Top/TimerPanel/Timer",
         .kind = Kind::Title,
         .position = {0, 2},
         .size = {80, 48},
         .text = "60",
         .color = palette::WHITE,
         .fontSize = 34},
        {.path = "Top/AIPanel",
         .kind = Kind::Panel,
         .position = {112, 0},
         .size = {124, 66},
         .color = palette::AI_SIDE,
         .radius = 20.0f},
        {.path = "Top/AIPanel/Frame",
         .kind = Kind::Flat,
         .position = {34, 4},
         .size = {48, 48},
         .color = palette::WHITE,
         .radius = 24.0f},
        {.path = "Top/AIPanel/Icon", .kind = Kind::Picture, .position = {34, 4}, .size = {44, 44}},
        {.path = "Top/AIPanel/Score",
         .kind = Kind::Title,
         .position = {-28, 6},
         .size = {60, 44},
         .text = "0",
         .color = palette::WHITE,
         .fontSize = 38},
        {.path = "Top/AIPanel/Name",
         .kind = Kind::Title,
         .position = {0, -26},
         .size = {118, 18},
         .text = "",
         .color = palette::WHITE,
         .fontSize = 13},
        {.path = "ModifierGroup",
         .kind = Kind::Group,
         .position = {-128, -96},
         .size = {80, 80},
         .anchor = {0.5f, 1.0f}},
        {.path = "ModifierGroup/Disc",
         .kind = Kind::Flat,
         .position = {0, 0},
         .size = {52, 52},
         .color = palette::WHITE,
         .radius = 26.0f},
        {.path = "ModifierGroup/Icon", .kind = Kind::Picture, .position = {0, 0}, .size = {44, 44}},
        {.path = "ModifierGroup/Label",
         .kind = Kind::Title,
         .position = {0, -34},
         .size = {80, 16},
         .text = "NEXT",
         .color = palette::WHITE,
         .fontSize = 12},
        {.path = "ModifierName",
         .kind = Kind::Panel,
         .position = {0, 196},
         .size = {250, 58},
         .color = palette::ORANGE,
         .radius = 22.0f},
        {.path = "ModifierName/Text",
         .kind = Kind::Title,
         .size = {240, 50},
         .text = "",
         .color = palette::WHITE,
         .fontSize = 28},
        {.path = "StartTimer",
         .kind = Kind::Title,
         .position = {0, 196},
         .size = {300, 120},
         .text = "",
         .color = palette::GOLD,
         .fontSize = 96},
        {.path = "NameTagPlayer",
         .kind = Kind::Flat,
         .position = {-93, -96},
         .size = {120, 46},
         .color = palette::PLAYER_SIDE,
         .radius = 14.0f,
         .alpha = 0.92f},
        {.path = "NameTagPlayer/Name",
         .kind = Kind::Title,
         .position = {0, 8},
         .size = {114, 20},
         .text = "",
         .color = palette::WHITE,
         .fontSize = 16},
        {.path = "NameTagPlayer/CharName",
         .kind = Kind::Label,
         .position = {0, -11},
         .size = {114, 16},
         .text = "",
         .color = palette::WHITE,
         .fontSize = 12},
        {.path = "NameTagAI",
         .kind = Kind::Flat,
         .position = {93, -96},
         .size = {120, 46},
         .color = palette::AI_SIDE,
         .radius = 14.0f,
         .alpha = 0.92f},
        {.path = "NameTagAI/Name",
         .kind = Kind::Title,
         .position = {0, 8},
         .size = {114, 20},
         .text = "",
         .color = palette::WHITE,
         .fontSize = 16},
        {.path = "NameTagAI/CharName",
         .kind = Kind::Label,
         .position = {0, -11},
         .size = {114, 16},
         .text = "",
         .color = palette::WHITE,
         .fontSize = 12},
        {.path = "Encourage",
         .kind = Kind::Title,
         .position = {0, -10},
         .size = {320, 60},
         .text = "",
         .color = palette::WHITE,
         .fontSize = 44},
        {.path = "Tutorial", .kind = Kind::Group, .position = {0, -200}, .size = {360, 120}},
        {.path = "Tutorial/Left", .kind = Kind::Picture, .position = {-100, 0}, .size = {80, 80}},
        {.path = "Tutorial/Right", .kind = Kind::Picture, .position = {100, 0}, .size = {80, 80}},
        {.path = "Tutorial/Left/Jump",
         .kind = Kind::Title,
         .position = {0, -52},
         .size = {140, 24},
         .text = "TAP LEFT",
         .color = palette::WHITE,
         .fontSize = 20},
    }};
    // ModifierName and StartTimer are both centred at (0, 196); StartTimer comes later in the
    // table, so it draws on top if both are visible.
    ui::Built built = ui::BuildScreen("GameplayHUD", canvas, NODES);
    // Counterpart of the TAP LEFT caption, with the same offset and size under the other hand. It
    // can be added later because Tutorial/Right already exists, and its path is still given in
    // full from the screen root.
    std::array<ui::Node, 1> rightJump{{
        {.path = "Tutorial/Right/Jump",
         .kind = Kind::Title,
         .position = {0, -52},
         .size = {140, 24},
         .text = "TAP RIGHT",
         .color = palette::WHITE,
         .fontSize = 20},
    }};
    ui::BuildInto(built, built.root, rightJump);
    // A basket's "+1", dropping from the scorer's panel over the court.
    std::array<ui::Node, 2> plusOnes{{
        {.path = "Top/PlayerPanel/PlusOne",
         .kind = Kind::Title,
         .position = {0, -40},
         .size = {80, 40},
         .color = 0xFFD23F,
         .fontSize = 34},
        {.path = "Top/AIPanel/PlusOne",
         .kind = Kind::Title,
         .position = {0, -40},
         .size = {80, 40},
         .color = 0xFFD23F,
         .fontSize = 34},
    }};
    ui::BuildInto(built, built.root, plusOnes);
    // The chase banner's text is localised at start; no match of this game shows it.
    std::array<ui::Node, 2> chase{{
        {.path = "HUD", .kind = Kind::Group, .stretch = true},
        {.path = "HUD/CopChaseStarted",
         .kind = Kind::Title,
         .position = {0, 120},
         .size = {320, 48},
         .color = palette::WHITE,
         .fontSize = 32},
    }};
    ui::BuildInto(built, built.root, chase);
    // Hidden rather than left out, since the text is still filled in at start and needs a node to
    // go to.
    built.object("HUD/CopChaseStarted")->SetActive(false);
    // On the canvas, which is active from the start, while the match screen waits hidden.
    auto* localization = canvas->gameObject()->AddComponent<LocalizationManagerGameplay>();
    // Despite the field's name, this is the root of the HUD screen and not the canvas the
    // component sits on. Since the component is not part of the screen's own tree, building the
    // HUD twice on one canvas would add a second one to it.
    localization->canvas = built.root->transform();
    // The Picture nodes in the table carry no image, so both hands get the same texture here.
    for (const char* hand : {"Tutorial/Left", "Tutorial/Right"}) {
        built.Get<engine::RawImage>(hand)->texture = UiArt::TapHand();
    }
    // Added to the very object that holds the Text, so the component and its text share one node.
    // Tutorial goes on the group instead, above both hands and their captions.
    built.Get<engine::Text>("Encourage")->gameObject()->AddComponent<Encourage>();
    built.object("Tutorial")->AddComponent<Tutorial>();

    auto* pop = built.root->AddComponent<ScorePop>();
    // The score nodes are passed as transforms, the plus-one nodes as Text. These are the same
    // score objects whose Text goes to GameplayHUD below, so a change to either path affects both
    // components.
    pop->playerScore = built.transform("Top/PlayerPanel/Score");
    pop->aiScore = built.transform("Top/AIPanel/Score");
    pop->playerPlusOne = built.Get<engine::Text>("Top/PlayerPanel/PlusOne");
    pop->aiPlusOne = built.Get<engine::Text>("Top/AIPanel/PlusOne");

    auto* hud = built.root->AddComponent<GameplayHUD>();
    hud->type = MenuType::GameplayHUD;
    hud->playerName = built.Get<engine::Text>("Top/PlayerPanel/Name");
    hud->aiName = built.Get<engine::Text>("Top/AIPanel/Name");
    hud->playerScore = built.Get<engine::Text>("Top/PlayerPanel/Score");
    hud->aiScore = built.Get<engine::Text>("Top/AIPanel/Score");
    hud->timer = built.Get<engine::Text>("Top/TimerPanel/Timer");
    hud->startTimer = built.Get<engine::Text>("StartTimer");
    // The icons start without a texture; the HUD gets their RawImage components so that it can set
    // one for each side.
    hud->playerIconRenderer = built.Get<engine::RawImage>("Top/PlayerPanel/Icon");
    hud->aiIconRenderer = built.Get<engine::RawImage>("Top/AIPanel/Icon");
    // The tags are handed over as whole transforms, so moving one takes its Name and CharName
    // children along.
    hud->nameTagPlayer = built.transform("NameTagPlayer");
    hud->nameTagAI = built.transform("NameTagAI");
    hud->modifierIconRenderer = built.Get<engine::RawImage>("ModifierGroup/Icon");
    // Text and panel are passed separately: the first is for the wording, the second for the whole
    // coloured plate around it.
    hud->modifierName = built.Get<engine::Text>("ModifierName/Text");
    hud->modifierNameGroup = built.transform("ModifierName");
    hud->modifierGroup = built.transform("ModifierGroup");
    // Only the Top group is listed; its panels and the timer follow as children.
    hud->animatedElements = {built.transform("Top")};
    // ModifierGroup is anchored to the top edge but is not a child of Top, so it has to be listed
    // itself or it would stay behind when Top moves for a notch.
    hud->elementsAffectedByNotch = {built.transform("Top"), built.transform("ModifierGroup")};
    return hud;
}
