/*
 * Drives a tournament of three rounds through its statuses and checks what each call changes.
 * GameStarted moves a waiting tournament into its next round, and CurrentGameFinished records that
 * round's result and closes it; in other statuses the calls change nothing. Results are 1 for a
 * win, -1 for a loss and 0 for a round not yet decided. The end of a final also writes tutorial
 * counters to the stored settings, which is why those checks need a TestWorld.
 */
#include "game/progression/StoredKeys.h"
#include "game/progression/Tournament.h"
#include "tests/support/TestWorld.h"

#include "engine/core/StoredSettings.h"

#include <gtest/gtest.h>

using engine::StoredSettings;
using S = TournamentStatus;

namespace {

// All results begin undecided, so any slot that changes in a test was written by the call under
// test.
Tournament MakeTournament(S status) {
    return Tournament("NEW YORK CITY", {"Ann", "Bob", "Cy"}, {1, 7, 1000}, {0, 0, 0}, 0, status);
}

} // namespace

TEST(Tournament, StateTable) {
    TestWorld world;
    // A result slot of -1 means that finishing a game in that status records nothing. The opponent
    // stays the same after a round is finished and changes once the next one starts.
    const struct {
        S status;
        S afterGameStarted;
        S afterGameFinished;
        int resultSlot;
        const char* currentAIName;
    } cases[] = {
        {S::NotStarted, S::QuarterStarted, S::NotStarted, -1, "Ann"},
        {S::QuarterStarted, S::QuarterStarted, S::QuarterFinished, 0, "Ann"},
        {S::QuarterFinished, S::SemiStarted, S::QuarterFinished, -1, "Ann"},
        {S::SemiStarted, S::SemiStarted, S::SemiFinished, 1, "Bob"},
        {S::SemiFinished, S::FinalStarted, S::SemiFinished, -1, "Bob"},
        {S::FinalStarted, S::FinalStarted, S::FinalFinished, 2, "Cy"},
        {S::FinalFinished, S::FinalFinished, S::FinalFinished, -1, "Cy"},
        {S::Ended, S::Ended, S::Ended, -1, "Cy"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(TournamentStatusName(c.status));
        Tournament started = MakeTournament(c.status);
        EXPECT_EQ(started.GetCurrentAIName(), c.currentAIName);
        // Without clearing, a line logged for an earlier row could satisfy the check below.
        world.log().Clear();
        started.GameStarted();
        EXPECT_EQ(started.GetStatus(), c.afterGameStarted);
        // The log must name the status the call found, not the one it moved to.
        EXPECT_TRUE(world.log().Contains(std::string("<color=yellow>Tournament Status : </color>") +
                                         TournamentStatusName(c.status)));

        // A second tournament is used because GameStarted may already have moved the first one on.
        Tournament finished = MakeTournament(c.status);
        // A loss is recorded as -1, which stands out from the 0 of untouched slots.
        finished.CurrentGameFinished(false);
        EXPECT_EQ(finished.GetStatus(), c.afterGameFinished);
        for (int slot = 0; slot < 3; ++slot) {
            EXPECT_EQ(finished.GetWinStatusByIndex(slot), slot == c.resultSlot ? -1 : 0) << "slot " << slot;
        }
    }
}

TEST(Tournament, ThreeRoundsAreAlwaysPlayedAndTheirResultsRecorded) {
    TestWorld world;
    const struct {
        bool won[3];
        Tournament::Numbers results;
        int numWins;
    } cases[] = {
        {{true, true, true}, {1, 1, 1}, 3},
        {{false, true, false}, {-1, 1, -1}, 1},
        {{false, false, false}, {-1, -1, -1}, 0},
    };
    for (const auto& c : cases) {
        Tournament t = MakeTournament(S::NotStarted);
        const S finishedAfter[] = {S::QuarterFinished, S::SemiFinished, S::FinalFinished};
        for (int round = 0; round < 3; ++round) {
            // Each round must be started before it is finished, or its result would be ignored.
            // Losing the first round does not end the tournament.
            t.GameStarted();
            t.CurrentGameFinished(c.won[round]);
            EXPECT_EQ(t.GetStatus(), finishedAfter[round]);
        }
        EXPECT_EQ(t.GetWinStatuses(), c.results);
        // Losses are not subtracted: results of -1, 1, -1 give one win.
        EXPECT_EQ(t.GetNumberOfWins(), c.numWins);
    }
}

TEST(Tournament, ADrawCountsAsAWonRound) {
    // The player's own score comes first, as 3 to 1 wins and 1 to 3 does not.
    EXPECT_TRUE(Tournament::IsRoundWon(2, 2));
    EXPECT_TRUE(Tournament::IsRoundWon(0, 0));
    EXPECT_TRUE(Tournament::IsRoundWon(3, 1));
    EXPECT_FALSE(Tournament::IsRoundWon(1, 3));
}

TEST(Tournament, AnInterruptedRoundIsPlayedAgain) {
    // Stands for a tournament left in the middle of its quarter-final: starting again keeps the
    // round and records no loss.
    Tournament t = MakeTournament(S::QuarterStarted);
    t.GameStarted();
    EXPECT_EQ(t.GetStatus(), S::QuarterStarted);
    EXPECT_EQ(t.GetWinStatusByIndex(0), 0);
}

TEST(Tournament, OnlyTheEndOfAFinalMovesTheTutorialCountersOn) {
    TestWorld world;
    MakeTournament(S::SemiStarted).CurrentGameFinished(true);
    EXPECT_FALSE(StoredSettings::HasKey(StoredKeys::TAP_LEFT_RIGHT_NUMBER));
    EXPECT_FALSE(StoredSettings::HasKey(StoredKeys::CUSTOMIZATION_TUTORIAL_STATUS));

    // Both keys were absent until now, so the first finished final counts them from nothing to 1.
    MakeTournament(S::FinalStarted).CurrentGameFinished(true);
    EXPECT_EQ(StoredSettings::GetInt(StoredKeys::TAP_LEFT_RIGHT_NUMBER), 1);
    EXPECT_EQ(StoredSettings::GetInt(StoredKeys::CUSTOMIZATION_TUTORIAL_STATUS), 1);

    // The 100 must survive a further final, while the other counter goes on to 2 even though this
    // final is lost.
    StoredSettings::SetInt(StoredKeys::CUSTOMIZATION_TUTORIAL_STATUS, 100);
    MakeTournament(S::FinalStarted).CurrentGameFinished(false);
    EXPECT_EQ(StoredSettings::GetInt(StoredKeys::TAP_LEFT_RIGHT_NUMBER), 2);
    EXPECT_EQ(StoredSettings::GetInt(StoredKeys::CUSTOMIZATION_TUTORIAL_STATUS), 100)
        << "an acknowledged tutorial stays acknowledged";
}

TEST(Tournament, IndexedLookupsOutsideTheRoundsAnswerNothing) {
    Tournament t = MakeTournament(S::NotStarted);
    // No stored result is 0, so an index that was clamped into range would show up as 1 here.
    t.SetWinStatuses({1, -1, 1});
    EXPECT_EQ(t.GetWinStatusByIndex(3), 0);
    EXPECT_EQ(t.GetWinStatusByIndex(-1), 0);
    EXPECT_EQ(t.GetAINameByIndex(3), "");
    EXPECT_EQ(t.GetAINameByIndex(2), "Cy");
}
