/*
 * Follows the screens after a match, from the end screen through the diamond reward and the
 * bracket to the trophy, and checks which screen is on top, what it shows and what is stored.
 * Screen tests that run over several cases build a new world for each, so no balance, counter or
 * tournament carries over. They load the main scene, put the wanted state into the state manager
 * and only then show the screen, because it works from that state. Where an animation decides the
 * timing, they step until a button or screen appears instead of counting seconds.
 */
#include "app/ScreenAutoplay.h"
#include "game/match/GameplayManager.h"
#include "game/progression/GameStateManager.h"
#include "game/screens/DiamondScreen.h"
#include "game/screens/EndScreen.h"
#include "game/screens/MenuController.h"
#include "game/screens/TournamentScreen.h"
#include "game/screens/TrophyScreen.h"
#include "game/services/AdsManager.h"
#include "tests/support/MatchTesting.h"
#include "tests/support/ScreenFlow.h"
#include "tests/support/ScreenTesting.h"
#include "tests/support/TestWorld.h"

#include "engine/core/GameObject.h"
#include "engine/platform/LocalAdProvider.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <string>

using namespace ScreenFlow;

namespace {

// Dereferences the instance unchecked, so it may be used only once Load has run.
GameStateManager& State() {
    return *GameStateManager::instance;
}

// Results hold 1 for a won round, -1 for a lost one and 0 for one not played. The win count is
// derived from them so that the two cannot disagree: {1, -1, 0} stores one win.
void StoreResults(const Tournament::Numbers& results, TournamentStatus status) {
    // This is a copy, so the changes count only after it is handed back at the end.
    Tournament tournament = State().GetCurrentTournament();
    tournament.SetWinStatuses(results);
    int wins = 0;
    for (int r : results) {
        wins += r == 1 ? 1 : 0;
    }
    tournament.SetNumberOfWins(wins);
    tournament.SetStatus(status);
    State().SetCurrentTournament(tournament);
}

// The game scene with the services object, its screens started.
GameplayManager* Load(TestWorld& world, engine::AdFill fill = engine::AdFill::Ready) {
    // The services are added before the scene loads, so the screens find them when they start.
    AddServices(static_cast<int>(fill));
    return MatchTesting::LoadMain(world);
}

} // namespace

// The screens find these children by path, so a renamed or moved one would otherwise show up only
// when its screen is used.
TEST(PostMatchScreens, EveryChildTheScreensLookUpExists) {
    TestWorld world;
    Load(world);
    ExpectChildrenExist(Screen(MenuType::EndScreen)->gameObject(),
                        {"WinGroup/Banner", "LostGroup/Banner", "Score"});
    ExpectChildrenExist(Screen(MenuType::DiamondScreen)->gameObject(),
                        {"ClaimButton/2xText", "ClaimButton/5xText", "NoThanksButton", "ContinueButton"});
    ExpectChildrenExist(Screen(MenuType::TournamentScreen)->gameObject(),
                        {"Panel/Holder1/PlayerIconGroup/Name", "Panel/Holder1/PlayerIconGroup/Icon",
                         "Panel/Holder1/PlayerIconGroup/X", "Panel/Holder2/AIIconGroup/Name",
                         "Panel/Holder2/AIIconGroup/Icon", "Panel/Holder3/AIIconGroup/X",
                         "Panel/Holder3/TrophyGroup/TrophyGold", "Panel/Holder3/TrophyGroup/TrophySilver",
                         "Panel/Holder3/TrophyGroup/TrophyBronze", "Panel/Holder3/TrophyGroup/TrophyName",
                         "TopBar/Trophies/Bar/Fill/Mask/Triangle"});
    ExpectChildrenExist(Screen(MenuType::TrophyScreen)->gameObject(),
                        {"TrophyGroup/TrophyGold", "TrophyGroup/TrophySilver", "TrophyGroup/TrophyBronze",
                         "TrophyGroup/Sparkle1", "TrophyGroup/Sparkle2", "TrophyGroup/Sparkle3",
                         "TrophyGroup/ShineLine", "YouLost", "TopBar/Trophies/Bar/Fill/Mask/Triangle"});
    ExpectChildrenExist(Screen(MenuType::GameplayHUD)->gameObject(),
                        {"Encourage", "Tutorial", "Tutorial/Left", "Tutorial/Right", "Tutorial/Left/Jump",
                         "Tutorial/Right/Jump", "NameTagPlayer/Name", "NameTagPlayer/CharName",
                         "NameTagAI/Name", "NameTagAI/CharName"});
}

TEST(PostMatchScreens, TheEndScreenMovesOnAfterThreeSecondsToTheRewardOrTheBracket) {
    struct Case {
        int diamonds;
        MenuType next;
    };
    // With no diamonds collected there is nothing to multiply, so the reward screen is skipped and
    // the bracket comes next.
    for (const Case& c : {Case{0, MenuType::TournamentScreen}, Case{3, MenuType::DiamondScreen}}) {
        SCOPED_TRACE(std::to_string(c.diamonds) + " diamonds");
        TestWorld world;
        Load(world);
        StartMatch(world);
        // Equal scores of 1 and 1 make this a draw, which has to count as a win for the banner.
        EndMatch(world, 1, 1, c.diamonds);
        EXPECT_EQ(MenuController::instance->currentMenus.size(), 1u);
        EXPECT_TRUE(OnTop(MenuType::EndScreen));
        EXPECT_TRUE(Shown(MenuType::EndScreen, "WinGroup")) << "a draw shows the win banner";
        EXPECT_FALSE(Shown(MenuType::EndScreen, "LostGroup"));
        // The two steps enclose the three-second mark: at 2.9 s the end screen must still be up,
        // at 3.1 s it must have gone.
        world.StepSeconds(2.9f);
        EXPECT_TRUE(OnTop(MenuType::EndScreen));
        world.StepSeconds(0.2f);
        EXPECT_TRUE(OnTop(c.next));
        if (c.next == MenuType::DiamondScreen) {
            auto* reward = ScreenOf<DiamondScreen>(MenuType::DiamondScreen);
            // The reward screen is told where it was opened from: 0 after a match, and 1 in the
            // trophy test further down.
            EXPECT_EQ(reward->previousScreen, 0);
            EXPECT_EQ(reward->diamondsCollectedThisTime, 3);
            EXPECT_EQ(reward->diamondCollected->text, "+3");
        }
    }
}

TEST(PostMatchScreens, AnInterstitialFollowsTheMatchesTheRuleNames) {
    // Tournaments finished, then whether the quarter-final, the semi-final and the final get one.
    const bool expected[5][3] = {{false, false, false},
                                 {false, true, false},
                                 {true, false, true},
                                 {false, true, false},
                                 {true, true, true}};
    // Rounds count from 1 and the table's columns from 0, hence round - 1. With two tournaments
    // finished, the quarter-final and the final get an interstitial and the semi-final does not.
    for (int played = 0; played < 5; ++played) {
        for (int round = 1; round <= 3; ++round) {
            EXPECT_EQ(EndScreen::InterstitialAfter(played, round), expected[played][round - 1])
                << played << " tournaments, round " << round;
        }
    }
    // A count beyond the table's last row, to show that the rule goes on after four tournaments.
    EXPECT_TRUE(EndScreen::InterstitialAfter(9, 2));
}

TEST(PostMatchScreens, EveryFifthOfferIsFiveTimesAndTheCounterGoesRound) {
    struct Case {
        int counter;
        int multiplier;
        int counterAfter;
    };
    // Counters 1 to 4 give the double offer and move up by one; 5 gives the fivefold offer and
    // returns to 1. The cases take the start, the step before the change and the change itself.
    const Case cases[] = {{1, 2, 2}, {4, 2, 5}, {5, 5, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE("counter " + std::to_string(c.counter));
        TestWorld world;
        Load(world);
        // The counter has to be set before the screen is shown, since showing it picks the
        // multiplier.
        State().SetDiamond5xRateCurrentValue(c.counter);
        MenuController::instance->ClearMenusList();
        MenuController::instance->ShowMenu(MenuType::DiamondScreen, "0,4,false");
        auto* reward = ScreenOf<DiamondScreen>(MenuType::DiamondScreen);
        ASSERT_TRUE(world.StepUntil([] { return Shown(MenuType::DiamondScreen, "ClaimButton"); }, 200));
        EXPECT_EQ(reward->multiplierValue, c.multiplier);
        EXPECT_EQ(Shown(MenuType::DiamondScreen, "ClaimButton/5xText"), c.multiplier == 5);
        EXPECT_EQ(Shown(MenuType::DiamondScreen, "ClaimButton/2xText"), c.multiplier == 2);
        // No button has been pressed yet, so the counter moves on when the offer is made, not when
        // it is taken.
        EXPECT_EQ(State().GetDiamond5xRateCurrentValue(), c.counterAfter);
        EXPECT_TRUE(Shown(MenuType::DiamondScreen, "NoThanksButton"));
        EXPECT_FALSE(Shown(MenuType::DiamondScreen, "ContinueButton"));
    }
}

TEST(PostMatchScreens, AWatchedVideoPaysTheMultipliedRewardAndDecliningPaysTheBase) {
    struct Case {
        const char* button;
        int paid;
    };
    // The base reward is the 4 in the parameter string. Claiming doubles it to 8 and declining
    // pays the plain 4.
    for (const Case& c : {Case{"ClaimButton", 8}, Case{"NoThanksButton", 4}}) {
        SCOPED_TRACE(c.button);
        TestWorld world;
        Load(world);
        // The starting balance is read instead of assumed, so the check depends only on what was
        // paid.
        int before = State().GetCurrentDiamonds();
        MenuController::instance->ClearMenusList();
        MenuController::instance->ShowMenu(MenuType::DiamondScreen, "0,4,false");
        ASSERT_TRUE(world.StepUntil([] { return Shown(MenuType::DiamondScreen, "ClaimButton"); }, 200));
        Press(world, MenuType::DiamondScreen, c.button);
        // The ad of the local provider is an object in the scene, which lets the test find its
        // close button and click it like a player.
        auto* local = dynamic_cast<engine::LocalAdProvider*>(AdsManager::instance->GetProvider());
        if (std::string(c.button) == "ClaimButton") {
            // The ad may not be up yet, or may still hide its close button, so both are tested on
            // each step. The click has to wait until the button is active.
            ASSERT_TRUE(world.StepUntil([local] {
                engine::GameObject* ad = local->shownAd();
                engine::Transform* close = ad ? ad->transform()->Find("Card/Close") : nullptr;
                return close && close->gameObject()->activeSelf();
            }));
            engine::Transform* close = local->shownAd()->transform()->Find("Card/Close");
            EXPECT_TRUE(local->shownAd()->transform()->Find("Card/AdLabel")) << "a house ad says it is one";
            world.Click(*ScreenAutoplay::CentrePixel(*close));
        }
        auto* reward = ScreenOf<DiamondScreen>(MenuType::DiamondScreen);
        std::string shownFigure;
        // The screen moves on by itself, so its figure is recorded on the way: the last text other
        // than "+4" is kept. A claimed reward leaves "+8"; a declined one never changes the text,
        // and the string stays empty.
        ASSERT_TRUE(world.StepUntil(
            [&] {
                if (reward->diamondCollected->text != "+4") {
                    shownFigure = reward->diamondCollected->text;
                }
                return OnTop(MenuType::TournamentScreen);
            },
            600));
        EXPECT_EQ(State().GetCurrentDiamonds(), before + c.paid);
        EXPECT_EQ(shownFigure, std::string(c.button) == "ClaimButton" ? "+8" : "");
    }
}

TEST(PostMatchScreens, TheBracketCrossesTheLosersAndDowngradesTheTrophy) {
    struct Case {
        const char* what;
        Tournament::Numbers results;
        TournamentStatus status;
        const char* trophyShown;
        bool trophyGroupGone;
    };
    // A won round keeps gold in reach and one loss lowers the trophy to silver. After three losses
    // no trophy is left and the whole group must have shrunk away.
    const Case cases[] = {
        {"a won quarter-final", {1, 0, 0}, TournamentStatus::QuarterFinished, "TrophyGold", false},
        {"a lost semi-final", {1, -1, 0}, TournamentStatus::SemiFinished, "TrophySilver", false},
        {"three lost rounds", {-1, -1, -1}, TournamentStatus::FinalFinished, nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestWorld world;
        Load(world);
        StoreResults(c.results, c.status);
        MenuController::instance->ClearMenusList();
        MenuController::instance->ShowMenu(MenuType::TournamentScreen, "");
        auto* bracket = ScreenOf<TournamentScreen>(MenuType::TournamentScreen);
        // The crosses and the trophy are animated, so they are read only once the continue button
        // shows that the sequence is over.
        ASSERT_TRUE(world.StepUntil([] { return Shown(MenuType::TournamentScreen, "ContinueButton"); }, 600));
        for (int round = 0; round < 3; ++round) {
            std::string row = "Panel/Holder" + std::to_string(round + 1);
            // The cross goes to whoever lost the round: the opponent on 1, the player on -1,
            // nobody on 0. A round not yet played must therefore show neither.
            EXPECT_EQ(Shown(MenuType::TournamentScreen, row + "/AIIconGroup/X"), c.results[round] == 1)
                << row;
            EXPECT_EQ(Shown(MenuType::TournamentScreen, row + "/PlayerIconGroup/X"), c.results[round] == -1)
                << row;
        }
        for (const char* trophy : {"TrophyGold", "TrophySilver", "TrophyBronze"}) {
            // The null test has to come first, because comparing a string with a null pointer is
            // undefined. A case without a trophy thus expects all three to be hidden.
            EXPECT_EQ(Shown(MenuType::TournamentScreen, std::string("Panel/Holder3/TrophyGroup/") + trophy),
                      c.trophyShown && std::string(trophy) == c.trophyShown)
                << trophy;
        }
        float groupScale = bracket->holder3->Find("TrophyGroup")->localScale().x;
        EXPECT_NEAR(groupScale, c.trophyGroupGone ? 0.0f : 1.0f, 1e-4f);
        EXPECT_EQ(bracket->spawnedX.get(), nullptr) << "the stamp's copy is gone";
        Press(world, MenuType::TournamentScreen, "ContinueButton");
        // After the final the tournament is over and the trophy follows; after an earlier round
        // the button leads to the next match, even when that round was lost.
        EXPECT_TRUE(OnTop(c.status == TournamentStatus::FinalFinished ? MenuType::TrophyScreen
                                                                      : MenuType::GameplayHUD));
    }
}

TEST(PostMatchScreens, TheTrophyFollowsTheRoundsWonAndIsStoredAtOnce) {
    for (int wins = 0; wins <= 3; ++wins) {
        SCOPED_TRACE(std::to_string(wins) + " wins");
        TestWorld world;
        Load(world);
        // Starts with every round lost and turns the first ones into wins, so two wins become {1,
        // 1, -1}.
        Tournament::Numbers results{-1, -1, -1};
        for (int i = 0; i < wins; ++i) {
            results[i] = 1;
        }
        StoreResults(results, TournamentStatus::FinalFinished);
        int bronze = State().GetTrophiesWonBronze();
        int silver = State().GetTrophiesWonSilver();
        int gold = State().GetTrophiesWonGold();
        MenuController::instance->ClearMenusList();
        MenuController::instance->ShowMenu(MenuType::TrophyScreen, "");
        // Nothing steps the world between showing the screen and these checks. The trophy and the
        // tournament count must be stored by ShowMenu itself and not at the end of an animation,
        // where leaving early would lose them.
        EXPECT_EQ(State().GetNumTournamentsPlayed(), 1);
        EXPECT_EQ(State().GetTrophiesWonBronze(), bronze + (wins == 1 ? 1 : 0));
        EXPECT_EQ(State().GetTrophiesWonSilver(), silver + (wins == 2 ? 1 : 0));
        EXPECT_EQ(State().GetTrophiesWonGold(), gold + (wins == 3 ? 1 : 0));
        EXPECT_EQ(Shown(MenuType::TrophyScreen, "TrophyGroup/TrophyGold"), wins == 3);
        EXPECT_EQ(Shown(MenuType::TrophyScreen, "TrophyGroup/TrophySilver"), wins == 2);
        EXPECT_EQ(Shown(MenuType::TrophyScreen, "TrophyGroup/TrophyBronze"), wins == 1);
        EXPECT_EQ(Shown(MenuType::TrophyScreen, "TrophyGroup/Sparkle3"), wins == 3);
        EXPECT_EQ(Shown(MenuType::TrophyScreen, "YouLost"), wins == 0);
        // Without a win there is nothing to look inside, so the continue button is there at once.
        // With a trophy the player gets the offer first, and the decline button joins it later.
        EXPECT_EQ(Shown(MenuType::TrophyScreen, "ContinueButton"), wins == 0);
        EXPECT_EQ(Shown(MenuType::TrophyScreen, "LookInside"), wins > 0);
        EXPECT_FALSE(Shown(MenuType::TrophyScreen, "NoThanks"));
        if (wins > 0) {
            world.StepSeconds(2.1f);
            EXPECT_TRUE(Shown(MenuType::TrophyScreen, "NoThanks")) << "the decline button comes after 2 s";
        }
    }
}

TEST(PostMatchScreens, TrophyDiamondsArePaidOnlyAfterAWatchedVideoAndANewTournamentFollows) {
    for (bool watch : {true, false}) {
        SCOPED_TRACE(watch ? "watched" : "declined");
        TestWorld world;
        Load(world);
        // Two wins earn a silver trophy, which is needed for the offer buttons to appear at all.
        StoreResults({1, 1, -1}, TournamentStatus::FinalFinished);
        // With this flag set, the test goes from the offer to the reward without any ad to wait
        // for or close.
        AdsManager::instance->debugNoAds = true;
        int before = State().GetCurrentDiamonds();
        MenuController::instance->ClearMenusList();
        MenuController::instance->ShowMenu(MenuType::TrophyScreen, "");
        // Passes the 2 s delay of the decline button, so that either button can be pressed.
        world.StepSeconds(2.5f);
        Press(world, MenuType::TrophyScreen, watch ? "LookInside" : "NoThanks");
        if (watch) {
            world.StepSeconds(0.6f);
            ASSERT_TRUE(OnTop(MenuType::DiamondScreen));
            auto* reward = ScreenOf<DiamondScreen>(MenuType::DiamondScreen);
            EXPECT_EQ(reward->previousScreen, 1);
            EXPECT_GT(reward->diamondsCollectedThisTime, 0);
            // The amount is not fixed in advance, so it is taken from the screen and compared with
            // the growth of the balance.
            int paid = reward->diamondsCollectedThisTime;
            ASSERT_TRUE(
                world.StepUntil([] { return Shown(MenuType::DiamondScreen, "ContinueButton"); }, 300));
            // Diamonds from a trophy are already the reward for a video, so no further multiplier
            // is offered.
            EXPECT_FALSE(Shown(MenuType::DiamondScreen, "ClaimButton"));
            Press(world, MenuType::DiamondScreen, "ContinueButton");
            // The payment is not checked straight after the press; these seconds let the screen
            // finish first.
            world.StepSeconds(3.0f);
            EXPECT_EQ(State().GetCurrentDiamonds(), before + paid);
        } else {
            EXPECT_EQ(State().GetCurrentDiamonds(), before);
        }
        EXPECT_EQ(State().GetCurrentTournament().GetStatus(), TournamentStatus::NotStarted)
            << "a new tournament";
        // The main menu is the full screen now (a first start's consent popup may be over it).
        MenuController* menus = MenuController::instance;
        // Calling front() on an empty list is undefined, so this has to stop the test first.
        ASSERT_FALSE(menus->currentMenus.empty());
        EXPECT_EQ(menus->currentMenus.front().get(), menus->FindMenu(MenuType::MainMenuScreen))
            << "on to the main menu";
    }
}
