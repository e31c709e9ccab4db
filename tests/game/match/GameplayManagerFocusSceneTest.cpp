/*
 * Checks what a loss of the application's focus does to a match. In running play it pauses the
 * match and silences the sound at once, and regaining the focus brings back the sound but not the
 * play. During the countdown and after the end it pauses nothing, though the sound still goes
 * quiet.
 */
#include "game/match/GameplayManager.h"
#include "tests/support/MatchTesting.h"
#include "tests/support/TestWorld.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/AppFocus.h"

#include <gtest/gtest.h>

TEST(GameplayManagerFocus, LosingTheFocusPausesARunningMatchAndSilencesItAndComingBackResumesNothing) {
    TestWorld world;
    ASSERT_NE(MatchTesting::LoadMain(world), nullptr);
    GameplayManager* match = MatchTesting::StartPlay(world);
    ASSERT_TRUE(match->GetGameplayStarted());
    ASSERT_FALSE(match->GetGamePaused());

    // At once: a minimised window stops the frame loop right after telling.
    engine::AppFocus::Set(false);
    EXPECT_TRUE(match->GetGamePaused());
    EXPECT_TRUE(engine::AudioListener::silenced());

    engine::AppFocus::Set(true);
    world.Step(30);
    EXPECT_TRUE(match->GetGamePaused()) << "only the player resumes";
    EXPECT_FALSE(engine::AudioListener::silenced());
    EXPECT_EQ(world.log().Count("the match is paused"), 1);
}

TEST(GameplayManagerFocus, LosingTheFocusDuringTheCountdownOrAfterTheEndPausesNothing) {
    TestWorld world;
    GameplayManager* match = MatchTesting::LoadMain(world);
    ASSERT_NE(match, nullptr);
    match->StartGameplay();
    world.Step(10);
    engine::AppFocus::Set(false);
    EXPECT_FALSE(match->GetGamePaused()) << "the countdown";
    // Given back so that the loss after the end is a real change of focus.
    engine::AppFocus::Set(true);

    ASSERT_TRUE(world.StepUntil([&] { return match->GetGameplayStarted(); }, 400));
    // Nearly used up, so the match ends through its own timer within the next few frames.
    match->timeLeft = 0.01f;
    ASSERT_TRUE(world.StepUntil([&] { return match->GetGameFinished(); }, 10));
    engine::AppFocus::Set(false);
    EXPECT_FALSE(match->GetGamePaused()) << "after the end";
    world.Step();
    EXPECT_TRUE(engine::AudioListener::silenced()) << "the sound goes quiet all the same";
}
