/*
 * Plays whole matches in the main scene and checks how the match manager starts, scores, pauses
 * and ends them, and what it passes on to the tournament, menus, music, pets and analytics. Most
 * tests load the scene into a fresh world, bring the match into play with a helper, then set the
 * scores or the remaining time directly so that the next frame or basket decides the result. The
 * tournament, pet and settings live outside the match object, so a test changes them first and
 * then starts or initialises the match to have them taken up. Timed checks step just short of a
 * moment and then just past it.
 */
#include "game/extras/Lit.h"
#include "game/extras/Pet.h"
#include "game/match/GameController.h"
#include "game/match/GameplayManager.h"
#include "game/match/Player.h"
#include "game/progression/GameData.h"
#include "game/progression/GameStateManager.h"
#include "game/screens/MenuController.h"
#include "game/services/AudioManager.h"
#include "tests/support/MatchTesting.h"
#include "tests/support/TestWorld.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/StoredSettings.h"
#include "engine/platform/Vibration.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::Vector3;
using namespace MatchTesting;

namespace {

// An empty reference counts as hidden, the same as an inactive object.
bool Shown(const engine::Ref<Lit>& lit) {
    return lit && lit->gameObject()->activeSelf();
}

Tournament& CurrentTournament() {
    return GameStateManager::instance->GetCurrentTournament();
}

// Stores a tournament whose rounds so far went as given, with these AI skins.
void StoreTournament(const Tournament::Numbers& winStatuses, const Tournament::Numbers& skins,
                     TournamentStatus status) {
    // Edits a copy and hands it back through the setter, so the stored tournament takes all three
    // changes in one call.
    Tournament tournament = CurrentTournament();
    tournament.SetWinStatuses(winStatuses);
    tournament.SetAISkinIndices(skins);
    tournament.SetStatus(status);
    GameStateManager::instance->SetCurrentTournament(tournament);
}

// True only when the source is playing and holds that track's clip. Without an audio manager or a
// source the answer is false, not a crash.
bool MusicIs(AudioManager::Track track) {
    AudioManager* audio = AudioManager::instance;
    return audio && audio->musicSource && audio->musicSource->isPlaying() &&
           audio->musicSource->clip() == audio->tracks[static_cast<int>(track)];
}

} // namespace

// A draw keeps its own finish status but is stored as a won round: 1-1 gives Draw, a round result
// of 1, one PlayerWon event and the won report and sound.
TEST(GameplayManagerScene, TheTimerDecidesTheResultAndATieIsAWin) {
    struct Case {
        int player;
        int ai;
        GameFinishedStatus status;
        int roundResult;
        const char* report;
        const char* sound;
    };
    const Case cases[] = {
        {0, 0, GameFinishedStatus::Draw, 1, "Round1_Won", "RoundWon"},
        {1, 1, GameFinishedStatus::Draw, 1, "Round1_Won", "RoundWon"},
        {2, 1, GameFinishedStatus::Won, 1, "Round1_Won", "RoundWon"},
        {1, 2, GameFinishedStatus::Lost, -1, "Round1_Lost", "RoundLost"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.player) + "-" + std::to_string(c.ai));
        TestWorld world;
        GameplayManager& match = *LoadMain(world);
        int wins = 0;
        match.PlayerWon.Subscribe([&] { ++wins; });
        StartPlay(world);
        match.playerScore = c.player;
        match.aiScore = c.ai;
        // Leaves less than a frame of play, so the single step below takes the timer through zero.
        // The timer must then read exactly 0, not a small negative rest.
        match.timeLeft = 0.01f;
        SoundCounter sounds;
        sounds.Step(world, 1);

        ASSERT_TRUE(match.GetGameFinished());
        EXPECT_EQ(match.GetGameFinishedStatus(), c.status);
        EXPECT_EQ(match.GetTimer(), 0.0f);
        EXPECT_EQ(CurrentTournament().GetWinStatusByIndex(0), c.roundResult);
        EXPECT_EQ(CurrentTournament().GetStatus(), TournamentStatus::QuarterFinished);
        EXPECT_EQ(wins, c.roundResult == 1 ? 1 : 0);
        EXPECT_EQ(world.log().Count(std::string("analytics event: ") + c.report), 1);
        ASSERT_TRUE(match.menuController);
        EXPECT_EQ(match.menuController->currentMenus.size(), 1u) << "the stack is cleared for the end screen";
        EXPECT_TRUE(match.menuController->IsOnTop(MenuType::EndScreen));

        // The result sound comes late: it is still missing 26 frames after the timer was cut and
        // has played once by frame 36. The menu music is checked after 70 more.
        sounds.Step(world, 25);
        EXPECT_EQ(sounds.Count(c.sound), 0);
        sounds.Step(world, 10);
        EXPECT_EQ(sounds.Count(c.sound), 1);
        sounds.Step(world, 70);
        EXPECT_TRUE(MusicIs(AudioManager::Track::MainMenu));
        // One end only: the later frames decide nothing again.
        EXPECT_EQ(world.log().Count("analytics event: Round1_"), 1);
        EXPECT_EQ(wins, c.roundResult == 1 ? 1 : 0);
    }
}

// With two baskets already on the board, one more ends the match inside the call to Scored. The
// subscriber records the state at the moment ScoreAdded fires, which shows the order: sound and
// highlight are already there, while the finish comes after the event.
TEST(GameplayManagerScene, TheDecidingBasketSoundsHighlightsAndReportsBeforeTheMatchEnds) {
    for (bool isPlayer : {true, false}) {
        SCOPED_TRACE(isPlayer ? "the user scores the third" : "the AI scores the third");
        TestWorld world;
        GameplayManager& match = *LoadMain(world);
        StartPlay(world);
        (isPlayer ? match.playerScore : match.aiScore) = 2;
        struct Seen {
            bool sound;
            bool playerLit;
            bool aiLit;
            bool finished;
        };
        std::vector<Seen> seen;
        match.ScoreAdded.Subscribe([&](bool) {
            seen.push_back({JustPlayed("GoalScored"), Shown(match.playerLit), Shown(match.aiLit),
                            match.GetGameFinished()});
        });
        // Taken as a starting value, so only buzzes caused by the basket below are counted.
        int buzzes = engine::Vibration::count();
        match.Scored(isPlayer);

        ASSERT_EQ(seen.size(), 1u);
        EXPECT_TRUE(seen[0].sound);
        EXPECT_EQ(seen[0].playerLit, isPlayer);
        EXPECT_EQ(seen[0].aiLit, !isPlayer);
        EXPECT_FALSE(seen[0].finished);
        EXPECT_TRUE(match.GetGameFinished());
        EXPECT_EQ(match.GetGameFinishedStatus(),
                  isPlayer ? GameFinishedStatus::Won : GameFinishedStatus::Lost);
        // The device buzzes for the user's baskets only (vibration is on by default).
        EXPECT_EQ(engine::Vibration::count() - buzzes, isPlayer ? 1 : 0);
    }
}

// The score runs 0-0, 1-0, 1-1, 1-2, so the highlight goes from nobody to the user, back to
// nobody, then to the AI.
TEST(GameplayManagerScene, TheLeadersHighlightFollowsTheScoreAndATieHidesBoth) {
    TestWorld world;
    GameplayManager& match = *LoadMain(world);
    StartPlay(world);
    EXPECT_FALSE(Shown(match.playerLit));
    EXPECT_FALSE(Shown(match.aiLit));
    match.Scored(true);
    EXPECT_TRUE(Shown(match.playerLit));
    EXPECT_FALSE(Shown(match.aiLit));
    match.Scored(false);
    EXPECT_FALSE(Shown(match.playerLit));
    EXPECT_FALSE(Shown(match.aiLit));
    match.Scored(false);
    EXPECT_FALSE(Shown(match.playerLit));
    EXPECT_TRUE(Shown(match.aiLit));
}

TEST(GameplayManagerScene, TheScreensShapeSetsTheBoundsAndTheNotch) {
    struct Case {
        int width;
        int height;
        bool notch;
        Vector3 bounds;
    };
    // Height over width decides. Ratios of 1.6, 1.78 and 2.0 share the box 8.0 wide; 1050 / 500 =
    // 2.1 brings the notch and the 6.5 box, and 900 / 600 = 1.5 the 9.8 box. The ratio of exactly
    // 2.0 pins down that it does not yet count as a notch.
    const Case cases[] = {
        {500, 1000, false, {8.0f, 24.0f, 0.65f}}, {500, 800, false, {8.0f, 24.0f, 0.65f}},
        {500, 1050, true, {6.5f, 24.0f, 0.65f}},  {600, 900, false, {9.8f, 24.0f, 0.65f}},
        {540, 960, false, {8.0f, 24.0f, 0.65f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        TestWorld world;
        // Has to come before the scene is loaded, because the fitted bounds are read right after
        // loading with no frame in between.
        engine::Screen::Set(c.width, c.height, 320.0f);
        GameplayManager& match = *LoadMain(world);
        EXPECT_EQ(match.GetNotch(), c.notch);
        EXPECT_FLOAT_EQ(GameplayManager::aspectRatio, static_cast<float>(c.height) / c.width);
        EXPECT_FLOAT_EQ(GameplayManager::dpi, 320.0f);
        Vector3 bounds = engine::GameObject::Find("Bounds")->transform()->localScale();
        EXPECT_EQ(bounds, c.bounds);
        EXPECT_FLOAT_EQ(match.envTopGroup->localPosition().y, c.notch ? -0.1f : 0.0f);
        // The characters hold their bodies in the fitted box.
        EXPECT_FLOAT_EQ(match.mainPlayer->maxBounds.x, c.bounds.x / 2.0f);
        // The limits are half the width on each side of x = 0, so the 8.0 box runs from -4.0 to
        // 4.0.
        EXPECT_FLOAT_EQ(match.aiPlayer->minBounds.x, -c.bounds.x / 2.0f);
    }
}

TEST(GameplayManagerScene, TheRoundAndTheAISkinComeFromTheTournament) {
    struct Case {
        Tournament::Numbers winStatuses;
        int round;
    };
    // The round is the first one without a result, and a loss counts as a result just like a win:
    // {-1, 0, 0} is round 2 and {1, -1, 0} round 3.
    const Case cases[] = {{{0, 0, 0}, 1}, {{1, 0, 0}, 2}, {{-1, 0, 0}, 2}, {{1, -1, 0}, 3}, {{-1, -1, 0}, 3}};
    const Tournament::Numbers skins{4, 9, 1001};
    for (const Case& c : cases) {
        SCOPED_TRACE("round " + std::to_string(c.round));
        TestWorld world;
        GameplayManager& match = *LoadMain(world);
        StoreTournament(c.winStatuses, skins, TournamentStatus::NotStarted);
        // Loading has already set the match up with the earlier tournament, so it is initialised
        // again to take up the stored one.
        match.Init();
        world.Step();
        EXPECT_EQ(match.GetRoundNumber(), c.round);
        // Rounds count from 1 and the skins from 0, so round 3 uses skins[2], which is 1001.
        int skin = skins[static_cast<std::size_t>(c.round - 1)];
        EXPECT_EQ(match.GetCurrentAISkinIndex(), skin);
        EXPECT_EQ(match.aiPlayer->GetPlayerSkinTransform()->gameObject()->name(),
                  GameData::instance->GetCharacter(skin)->name);
    }
}

TEST(GameplayManagerScene, StartingOnAFinishedTournamentStartsTheMusicThenANewTournament) {
    TestWorld world;
    GameplayManager& match = *LoadMain(world);
    StoreTournament({1, 1, -1}, {1, 2, 3}, TournamentStatus::FinalFinished);
    int inits = 0;
    // Subscribed after loading, so the count holds only the initialisation that StartGameplay
    // itself causes on finding the tournament finished.
    match.GameplayInit.Subscribe([&](int) { ++inits; });
    match.StartGameplay();
    EXPECT_TRUE(MusicIs(AudioManager::Track::Gameplay));
    EXPECT_EQ(inits, 1);
    EXPECT_EQ(CurrentTournament().GetStatus(), TournamentStatus::QuarterStarted);
    // The stored win of the old first round is gone, which shows that the results were replaced
    // along with the status.
    EXPECT_EQ(CurrentTournament().GetWinStatusByIndex(0), 0);
    EXPECT_EQ(match.GetRoundNumber(), 1);
}

TEST(GameplayManagerScene, TheSlideInOvershootsAndSettlesAndPlayBeginsAfterTheCountdown) {
    TestWorld world;
    GameplayManager& match = *LoadMain(world);
    Vector3 hoopPlace = match.hoopFinalPosition;
    // Everything starts eight units out: the hoop above its place, the user's character to the
    // left and the AI's to the right.
    EXPECT_EQ(match.hoopStartPosition, hoopPlace + Vector3(0.0f, 8.0f, 0.0f));
    EXPECT_EQ(match.playerStartPosition, match.playerFinalPosition + Vector3(-8.0f, 0.0f, 0.0f));
    EXPECT_EQ(match.aiStartPosition, match.aiFinalPosition + Vector3(8.0f, 0.0f, 0.0f));
    EXPECT_EQ(match.hoopGroup->position(), match.hoopStartPosition);

    std::vector<int> timers;
    match.ShowStartTimer.Subscribe([&](int seconds) { timers.push_back(seconds); });
    match.StartGameplay();
    float lowest = 100.0f;
    // At 60 frames a second this stops one frame short of two seconds, while the slide may still
    // be moving. The lowest height is kept because the overshoot falls somewhere inside the slide
    // and would be missed by a single reading.
    for (int frame = 0; frame < 119; ++frame) {
        world.Step();
        lowest = std::min(lowest, match.hoopGroup->position().y);
    }
    // The elastic slide carries the hoop past its place before it settles there.
    EXPECT_LT(lowest, hoopPlace.y - 0.2f);
    // Frame 121 is past the end of the slide, so the places must match exactly, without a
    // tolerance.
    world.Step(2);
    EXPECT_EQ(match.hoopGroup->position(), hoopPlace);
    EXPECT_EQ(match.mainPlayer->transform()->position(), match.playerFinalPosition);
    EXPECT_EQ(match.aiPlayer->transform()->position(), match.aiFinalPosition);
    EXPECT_EQ(timers, std::vector<int>{3});

    // About 2.8 seconds after the start play has not begun; a quarter of a second later, at about
    // 3.07, it has.
    world.StepSeconds(0.8f);
    EXPECT_FALSE(match.GetGameplayStarted());
    world.StepSeconds(0.25f);
    EXPECT_TRUE(match.GetGameplayStarted());
    EXPECT_TRUE(world.log().Contains("Game has been started"));
    // Some frames of play may already have come off the 60 seconds, hence the tolerance.
    EXPECT_NEAR(match.GetTimer(), 60.0f, 0.2f);
}

// Pausing raises a flag but does not stop the clock: one second of stepping still takes one second
// off the timer. When the time runs out under the pause, the match finishes and the flag is
// cleared.
TEST(GameplayManagerScene, APausedMatchRunsDownAndCanEndBehindThePopup) {
    TestWorld world;
    GameplayManager& match = *LoadMain(world);
    StartPlay(world);
    match.PauseGame(true);
    float before = match.GetTimer();
    world.StepSeconds(1.0f);
    EXPECT_NEAR(match.GetTimer(), before - 1.0f, 0.02f);
    match.timeLeft = 0.1f;
    world.StepSeconds(0.2f);
    EXPECT_TRUE(match.GetGameFinished());
    EXPECT_FALSE(match.GetGamePaused());
}

TEST(GameplayManagerScene, APetBarksEveryFiveSecondsOfPlayAndItsLatchOutlivesTheMatch) {
    TestWorld world;
    GameplayManager& match = *LoadMain(world);
    GameStateManager::instance->SetCurrentPet(1);
    StartPlay(world);
    ASSERT_TRUE(match.playerPetVisible);
    SoundCounter sounds;
    // Barks on the first frame of play, then as the timer passes 55 and 50.
    sounds.Step(world, 11 * 60);
    EXPECT_EQ(sounds.Count("Bark"), 3);

    // A basket ends the match mid-cycle with the latch set; the next match waits for the timer's next
    // multiple of five.
    match.playerScore = 2;
    match.Scored(true);
    ASSERT_TRUE(match.GetGameFinished());
    ASSERT_TRUE(match.petAudioIsPlaying);
    // Prepares the next match on the same object, which is how the latch gets carried over. A
    // freshly loaded scene would not show it.
    match.Init();
    StartPlay(world);
    SoundCounter next;
    // Four seconds bring the new timer to about 56, and the latch has swallowed the bark of the
    // first frame. Two more take it past 55, where the next bark is due.
    next.Step(world, 4 * 60);
    EXPECT_EQ(next.Count("Bark"), 0);
    next.Step(world, 2 * 60);
    EXPECT_EQ(next.Count("Bark"), 1);
}

TEST(GameplayManagerScene, NoPetNoBark) {
    TestWorld world;
    GameplayManager& match = *LoadMain(world);
    GameStateManager::instance->SetCurrentPet(0);
    StartPlay(world);
    SoundCounter sounds;
    // Six seconds cover both the first frame and the 55 mark, where a visible pet would have
    // barked.
    sounds.Step(world, 6 * 60);
    EXPECT_FALSE(match.playerPetVisible);
    EXPECT_EQ(sounds.Count("Bark"), 0);
}

TEST(GameplayManagerScene, EachPetIsReportedOnceAndTheLaunchTwoSecondsAfterStart) {
    TestWorld world;
    GameplayManager& match = *LoadMain(world);
    // The launch report is bracketed: absent at 1.8 seconds, there once at 2.1.
    world.StepSeconds(1.8f);
    EXPECT_EQ(world.log().Count("analytics event: AppLaunch"), 0);
    world.StepSeconds(0.3f);
    EXPECT_EQ(world.log().Count("analytics event: AppLaunch"), 1);

    GameStateManager::instance->SetCurrentPet(1);
    StartPlay(world);
    EXPECT_EQ(world.log().Count("analytics event: PetUsed PetName=Pembo PetID=1"), 1);
    // The mark that the pet was reported is kept in the stored settings under the pet's name, not
    // in the match, so the second match below adds no further report.
    EXPECT_EQ(engine::StoredSettings::GetInt("PetUsed_Pembo"), 1);
    match.timeLeft = 0.01f;
    world.Step();
    match.Init();
    StartPlay(world);
    EXPECT_EQ(world.log().Count("analytics event: PetUsed"), 1);
    EXPECT_TRUE(world.log().Contains("Player used pet index 1"));
}

TEST(GameplayManagerScene, TheBootSceneHandsOverToTheMatch) {
    TestWorld world;
    world.LoadGameScene("Boot");
    // The match does not exist while the boot scene is starting, so the test waits for its
    // instance, for ten frames at most, before using it.
    ASSERT_TRUE(world.StepUntil([] { return GameplayManager::instance != nullptr; }, 10));
    world.Step();
    GameplayManager& match = *GameplayManager::instance;
    EXPECT_TRUE(match.GetStartedFromInitial());
    ASSERT_NE(GameController::instance, nullptr);
    EXPECT_EQ(engine::SceneManager::activeSceneName(), "Main");
    // Started through the controller, not on the match directly, to show that the two are
    // connected after the change of scene.
    GameController::instance->StartGameplay();
    EXPECT_TRUE(world.StepUntil([&] { return match.GetGameplayStarted(); }, 400));
}

TEST(GameplayManagerScene, TheAIBringsItsPetInItsRoundOnly) {
    for (int petRound : {1, 2}) {
        SCOPED_TRACE("the AI's pet comes in round " + std::to_string(petRound));
        TestWorld world;
        GameplayManager& match = *LoadMain(world);
        // Both settings are written before StartPlay, so they are in place when the match decides
        // whether to show the pet.
        engine::StoredSettings::SetInt("currentTournamentAIPetInRound", petRound);
        engine::StoredSettings::SetInt("currentTournamentAIPetIndex", 2);
        StartPlay(world);
        // The match played here is the first round, so a pet due in round 2 must stay hidden
        // together with its shadow and its flag.
        bool shown = petRound == 1;
        EXPECT_EQ(match.aiPet->gameObject()->activeSelf(), shown);
        EXPECT_EQ(match.aIPetShadow->gameObject()->activeSelf(), shown);
        EXPECT_EQ(match.aiPetVisible, shown);
        if (shown) {
            EXPECT_EQ(match.aiPet->gameObject()->GetComponent<Pet>()->GetPetIndex(), 2);
            EXPECT_TRUE(match.aiPet->gameObject()->GetComponent<Pet>()->GetMovingStatus());
        }
    }
}
