/*
 * Drives the match HUD in the main scene and checks what the player would see: timer, countdown,
 * name tags, scores, encouraging words, tap hint, modifier names and chase banner. The tests load
 * the scene, start a match or just show the HUD through MenuController, step time and then read
 * the HUD's own fields. A test that starts a match by hand passes through the countdown first,
 * which the back key and tap hint tests rely on.
 */
#include "game/extras/GameplayHUD.h"

#include "game/extras/Encourage.h"
#include "game/match/GameplayManager.h"
#include "game/progression/GameStateManager.h"
#include "game/screens/MenuController.h"
#include "tests/support/MatchTesting.h"
#include "tests/support/ScreenFlow.h"
#include "tests/support/TestWorld.h"

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/StoredSettings.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace ScreenFlow;

namespace {

// Looks the HUD up afresh on each call, so nothing is carried over from one world to the next. The
// main scene has to be loaded first.
GameplayHUD* Hud() {
    return ScreenOf<GameplayHUD>(MenuType::GameplayHUD);
}

} // namespace

TEST(GameplayHUD, TheTimerShowsWholeSecondsRoundedUpAndTurnsRedFromNine) {
    struct Case {
        float left;
        const char* text;
        bool red;
    };
    // Red follows the number shown: 9.2 rounds up to 10 and is not red yet, while 9.0 shows 9 and
    // is. Rounding up also keeps 0 off the screen until no time is left, as 0.4 still shows 1.
    const Case cases[] = {{60.0f, "60", false}, {10.0f, "10", false}, {9.2f, "10", false},
                          {9.0f, "9", true},    {0.4f, "1", true},    {0.0f, "0", true}};
    for (const Case& c : cases) {
        EXPECT_EQ(GameplayHUD::TimerText(c.left), c.text) << c.left;
        EXPECT_EQ(GameplayHUD::TimerIsRed(c.left), c.red) << c.left;
    }
    TestWorld world;
    MatchTesting::LoadMain(world);
    StartMatch(world);
    // Set by hand to save playing the match down. One step later slightly less than 9 is left,
    // which still rounds up to 9.
    GameplayManager::instance->timeLeft = 9.0f;
    world.Step();
    EXPECT_EQ(Hud()->timer->text, "9");
    EXPECT_EQ(Hud()->timer->color.g, 0.0f) << "red";
}

TEST(GameplayHUD, TheCountdownEndsInGoAndTheNameTagsPopInMeanwhile) {
    TestWorld world;
    MatchTesting::LoadMain(world);
    GameplayManager* match = GameplayManager::instance;
    match->StartGameplay();
    MenuController::instance->ShowMenu(MenuType::GameplayHUD, "");
    std::string seen;
    float biggestTag = 0.0f;
    // Long enough for the countdown and for the second that the last word stays.
    for (int frame = 0; frame < 300; ++frame) {
        world.Step();
        const std::string& text = Hud()->startTimer->text;
        // Compares and keeps just the last character, so a text that stays for many frames is
        // noted once and "GO !!!" adds a single mark.
        if (!text.empty() && (seen.empty() || seen.back() != text.back())) {
            seen += text.substr(text.size() - 1);
        }
        // The tags have shrunk again by the end, so their largest size must be caught along the
        // way.
        biggestTag = std::max(biggestTag, Hud()->nameTagPlayer->localScale().x);
    }
    EXPECT_EQ(seen, "321!") << "3, 2, 1, then GO !!!";
    EXPECT_EQ(Hud()->startTimer->text, "") << "the word leaves a second after play begins";
    EXPECT_GT(biggestTag, 0.9f);
    EXPECT_LT(Hud()->nameTagPlayer->localScale().x, 0.01f);
    EXPECT_EQ(Hud()->nameTagPlayer->Find("Name")->gameObject()->GetComponent<engine::Text>()->text, "Me");
}

TEST(GameplayHUD, BasketsRefreshTheirSideAndOnlyTheUsersBringAWord) {
    TestWorld world;
    MatchTesting::LoadMain(world);
    StartMatch(world);
    GameplayManager* match = GameplayManager::instance;
    auto* encourage = Hud()->transform()->Find("Encourage")->gameObject()->GetComponent<Encourage>();
    match->Scored(false);
    EXPECT_EQ(Hud()->aiScore->text, "1");
    EXPECT_EQ(Hud()->playerScore->text, "0");
    EXPECT_EQ(encourage->status, 0) << "no word for the AI's basket";
    match->Scored(true);
    EXPECT_EQ(Hud()->playerScore->text, "1");
    EXPECT_EQ(encourage->status, 1);
    world.StepSeconds(1.0f);
    std::string word = encourage->word->text;
    match->Scored(true);
    EXPECT_EQ(encourage->word->text, word) << "a second basket within 4 s shows no new word";
    // This is 4.5 s after the first of the user's baskets but 3.5 s after the second. The status
    // is back at 0, so the second basket did not start the 4 seconds again.
    world.StepSeconds(3.5f);
    EXPECT_EQ(encourage->status, 0);
}

TEST(GameplayHUD, TheBackKeyPausesOnlyARunningMatchAndTheQuitPopupResumesOrLeaves) {
    TestWorld world;
    MatchTesting::LoadMain(world);
    GameplayManager* match = GameplayManager::instance;
    match->StartGameplay();
    MenuController::instance->ShowMenu(MenuType::GameplayHUD, "");
    // Ten steps leave the countdown still running, so the match has not started when the key is
    // pressed.
    world.Step(10);
    world.PressBack();
    world.Step(2);
    EXPECT_FALSE(match->GetGamePaused()) << "nothing during the countdown";
    EXPECT_TRUE(OnTop(MenuType::GameplayHUD));

    world.StepUntil([match] { return match->GetGameplayStarted(); }, 400);
    world.PressBack();
    world.Step(2);
    EXPECT_TRUE(match->GetGamePaused());
    ASSERT_TRUE(OnTop(MenuType::QuitTournamentScreen));
    // The same key now goes to the popup on top, which closes and lets the match run on.
    world.PressBack();
    world.Step(2);
    EXPECT_FALSE(match->GetGamePaused()) << "back on the popup resumes";
    EXPECT_TRUE(OnTop(MenuType::GameplayHUD));

    // Pauses once more, this time to leave through the popup's button.
    world.PressBack();
    world.Step(2);
    world.StepSeconds(1.5f);
    Press(world, MenuType::QuitTournamentScreen, "Panel/OKButton");
    EXPECT_TRUE(MenuController::instance->IsOnTop(MenuType::MainMenuScreen)) << "on to the main menu";
    EXPECT_FALSE(match->GetGameplayStarted()) << "the match is dropped";
    EXPECT_EQ(GameStateManager::instance->GetCurrentTournament().GetStatus(), TournamentStatus::NotStarted);
}

TEST(GameplayHUD, TheTapHintShowsAfterGoOnlyForTheFirstThreeFinals) {
    // -1 stores nothing, which stands for a player without the setting; the hint must show then
    // too. 3 is the first count that hides it.
    for (int finals : {-1, 0, 2, 3, 5}) {
        SCOPED_TRACE(finals);
        TestWorld world;
        if (finals >= 0) {
            // Stored before the scene loads, so the HUD finds the value whenever it reads it.
            engine::StoredSettings::SetInt("TapLeftRightNumber", finals);
        }
        MatchTesting::LoadMain(world);
        GameplayManager* match = GameplayManager::instance;
        match->StartGameplay();
        MenuController::instance->ShowMenu(MenuType::GameplayHUD, "");
        world.StepUntil([] { return Hud()->startTimer->text == "GO !!!"; }, 400);
        EXPECT_FALSE(Shown(MenuType::GameplayHUD, "Tutorial"));
        // Goes past the second for which the word stays, since the hint is not there while it
        // shows.
        world.StepSeconds(1.2f);
        EXPECT_EQ(Shown(MenuType::GameplayHUD, "Tutorial"), finals < 3);
    }
}

TEST(GameplayHUD, TheNextModifierGroupMovesOnTallAndWideScreens) {
    // Width over height is about 0.48 for the tall screen, 0.67 for the wide one and 0.5625 for
    // 540 x 960, which keeps the group at -128.
    struct Case {
        int width;
        int height;
        float x;
    };
    const Case cases[] = {{500, 1050, GameplayHUD::MODIFIER_GROUP_X_TALL},
                          {600, 900, GameplayHUD::MODIFIER_GROUP_X_WIDE},
                          {540, 960, -128.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        TestWorld world;
        // The size is set before the scene loads, so the HUD already finds this shape when it
        // places the group.
        engine::Screen::Set(c.width, c.height, 96.0f);
        MatchTesting::LoadMain(world);
        EXPECT_NEAR(Hud()->modifierGroup->localPosition().x, c.x, 0.01f);
        // The screen size is shared by the whole program and would carry over into later tests.
        // The check above does not end the test on failure, so this line is still reached.
        engine::Screen::Reset();
    }
}

TEST(GameplayHUD, AModifierNamePopsInAndARestartBeginsSmallAgain) {
    TestWorld world;
    MatchTesting::LoadMain(world);
    // No match runs, so the modifier schedule sends nothing of its own.
    MenuController::instance->ShowMenu(MenuType::GameplayHUD, "");
    Hud()->ShowEnabledModifier(ModifierType::Wind);
    world.StepSeconds(0.6f);
    EXPECT_NEAR(Hud()->modifierNameGroup->localScale().x, 1.0f, 1e-4f);
    EXPECT_FALSE(Hud()->modifierName->text.empty());
    // Asked for while the first name is still at full size. The scale is checked without a step in
    // between, so the call itself must bring it down.
    Hud()->ShowEnabledModifier(ModifierType::Glove);
    EXPECT_LT(std::abs(Hud()->modifierNameGroup->localScale().x), 0.011f) << "back to nothing at once";
    world.StepSeconds(2.2f);
    // The name rests at a scale of 0.01, not at 0.
    EXPECT_NEAR(Hud()->modifierNameGroup->localScale().x, 0.01f, 1e-4f) << "out again after 2 s";
}

TEST(GameplayHUD, TheChaseBannerTakesItsLocalisedTextWhenTheSceneStarts) {
    TestWorld world;
    MatchTesting::LoadMain(world);
    // A missing instance becomes null here, so the check below reports it instead of the test
    // crashing.
    engine::Transform* hud = GameplayHUD::instance ? GameplayHUD::instance->transform() : nullptr;
    ASSERT_NE(hud, nullptr);
    engine::Transform* banner = hud->Find("HUD/CopChaseStarted");
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->gameObject()->GetComponent<engine::Text>()->text, "EVADE THE COPS!");
}
