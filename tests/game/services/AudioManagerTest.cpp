/*
 * Tests the AudioManager on short clips of known length, so that each way of playing can be
 * followed by stepping the world's time. SetUp builds a manager with two music tracks and one
 * effect per type, and it wakes when SetUp ends; the first Step then starts it and its music. The
 * tests act through the manager's play, stop and switch calls and look at the sources it made. The
 * sound and music switches read two flags of the fixture, which a test can change before the start
 * or before a resume.
 */
#include "game/services/AudioManager.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "tests/support/TestClips.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

using engine::AudioSource;
using Type = AudioManager::SoundEffectType;
using Track = AudioManager::Track;

namespace {

// A manager with short clips of known lengths, and sound switches the test sets.
class AudioManagerTest : public ::testing::Test {
protected:
    // The construction scope lasts to the end of this method, so the manager wakes only when its
    // tracks, effects and switches are in place. Woken as soon as it was added, it would find no
    // effects to make sources for.
    void SetUp() override {
        start = TestClip(0.3f, "start");
        loop = TestClip(0.5f, "loop");
        end = TestClip(0.2f, "end");
        barks = {TestClip(0.2f, "bark1"), TestClip(0.2f, "bark2"), TestClip(0.2f, "bark3")};
        menu = TestClip(4.0f, "menu", 2);
        gameplay = TestClip(3.0f, "gameplay", 2);
        engine::ConstructionScope build;
        engine::GameObject* object = engine::GameObject::Create("AudioManager");
        music = object->AddComponent<AudioSource>();
        music->SetLoop(true);
        manager = object->AddComponent<AudioManager>();
        manager->musicSource = music;
        // The order matters: the first track is the menu music that plays at the start, the second
        // belongs to Track::Gameplay.
        manager->tracks = {menu, gameplay};
        // One effect for each type. The clips of the sequence are told apart by position alone:
        // start, loop, end.
        manager->soundEffects = {
            Entry("Jump", Type::PitchShift, {TestClip(0.2f)}),
            Entry("Once", Type::PlayOnce, {TestClip(1.0f)}),
            Entry("Sequence", Type::StartLoopEnd, {start, loop, end}),
            Entry("Bark", Type::Random, barks),
            Entry("Hum", Type::Loop, {TestClip(0.4f)}),
        };
        // The lambdas look at the flags when they are called, so a later change of soundsOn or
        // musicOn counts the next time the manager asks.
        manager->switches = {[this] { return soundsOn; }, [this] { return musicOn; }};
    }

    // The source is left unset, since the manager makes one for each effect when it wakes. The
    // volume of 0.8 is what the first test expects to find on that source.
    static AudioManager::SoundEffect Entry(std::string name, Type type,
                                           std::vector<std::shared_ptr<const engine::AudioClip>> clips) {
        AudioManager::SoundEffect effect;
        effect.name = std::move(name);
        effect.type = type;
        effect.clips = std::move(clips);
        effect.volume = 0.8f;
        return effect;
    }

    AudioSource* Source(const char* name) { return manager->GetSoundEffectSource(name); }

    TestWorld world;
    bool soundsOn = true;
    bool musicOn = true;
    std::shared_ptr<engine::AudioClip> start, loop, end, menu, gameplay;
    std::vector<std::shared_ptr<const engine::AudioClip>> barks;
    // Both point to components of an object that lives in the world; the fixture does not own
    // them, and they are of no use once that object is destroyed.
    AudioSource* music = nullptr;
    AudioManager* manager = nullptr;
};

} // namespace

TEST_F(AudioManagerTest, WakingMakesOneSourcePerEffectAndStartingPlaysTheMenuMusic) {
    EXPECT_EQ(AudioManager::instance, manager);
    // The music's own source plus one for each of the five effects makes six. No frame has been
    // stepped yet, so this is the work of waking alone.
    EXPECT_EQ(manager->gameObject()->GetComponents<AudioSource>().size(), 1u + manager->soundEffects.size());
    AudioSource* hum = Source("Hum");
    ASSERT_NE(hum, nullptr);
    EXPECT_TRUE(hum->loop());
    EXPECT_FALSE(Source("Once")->loop());
    EXPECT_FLOAT_EQ(hum->volume(), 0.8f);
    EXPECT_EQ(Source("Sequence")->clip(), start);
    EXPECT_FALSE(hum->isPlaying());

    // The first frame runs the manager's start, which puts the first track on the music source and
    // plays it.
    world.Step();
    EXPECT_EQ(music->clip(), menu);
    EXPECT_TRUE(music->isPlaying());
}

TEST_F(AudioManagerTest, StartFollowsTheStoredSwitches) {
    soundsOn = false;
    musicOn = false;
    world.Step();
    EXPECT_FALSE(music->enabled());
    EXPECT_FALSE(music->isPlaying());
    EXPECT_FALSE(Source("Once")->enabled());
    // The clip is set even with the music off, so switching it on later has something to play.
    EXPECT_EQ(music->clip(), menu);
}

// Plays one second apart each add 0.05 to the pitch, from 1.0 up to 1.20 at the fifth. The sixth
// comes 1.0 + 0.5 = 1.5 seconds after the fifth and is back at 1.0, so the limit for following
// closely lies between those two gaps.
TEST_F(AudioManagerTest, PitchShiftRisesWhilePlaysFollowCloselyAndReturnsToTheBase) {
    world.Step();
    AudioSource* jump = Source("Jump");
    // The first play is at the base pitch even this early in the game.
    const float expected[] = {1.0f, 1.05f, 1.10f, 1.15f, 1.20f};
    for (float pitch : expected) {
        manager->PlaySoundEffect("Jump");
        EXPECT_NEAR(jump->pitch(), pitch, 1e-4);
        EXPECT_TRUE(jump->isPlaying());
        world.StepSeconds(1.0f);
    }
    world.StepSeconds(0.5f);
    manager->PlaySoundEffect("Jump");
    EXPECT_NEAR(jump->pitch(), 1.0f, 1e-4);
    // The play that falls back to the base pitch also notes its time, so the next one is measured
    // from here.
    EXPECT_NEAR(manager->GetSoundEffect("Jump")->lastPitchShiftTime, engine::Time::time(), 1e-4);
}

TEST_F(AudioManagerTest, PlayOnceRestartsRatherThanOverlapping) {
    world.Step();
    manager->PlaySoundEffect("Once");
    world.StepSeconds(0.5f);
    AudioSource* once = Source("Once");
    EXPECT_NEAR(once->time(), 0.5f, 0.02f);
    manager->PlaySoundEffect("Once");
    EXPECT_FLOAT_EQ(once->time(), 0.0f);
    // The clip lasts one second and was restarted at 0.5. Now 1.4 seconds have passed since the
    // first play, so it can only still sound because of the restart; at 1.1 seconds after the
    // restart it is over.
    world.StepSeconds(0.9f);
    EXPECT_TRUE(once->isPlaying());
    world.StepSeconds(0.2f);
    EXPECT_FALSE(once->isPlaying());
}

TEST_F(AudioManagerTest, StartLoopEndPlaysTheStartThenLoopsAndStopsWithTheEnd) {
    world.Step();
    AudioSource* source = Source("Sequence");
    manager->PlaySoundEffect("Sequence");
    EXPECT_EQ(source->clip(), start);
    EXPECT_FALSE(source->loop());
    // The start clip lasts 0.3 seconds, so at 0.35 the source must have moved on to the loop by
    // itself. The two seconds after that cover four rounds of the 0.5 second loop.
    world.StepSeconds(0.35f);
    EXPECT_EQ(source->clip(), loop);
    EXPECT_TRUE(source->loop());
    world.StepSeconds(2.0f);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(source->clip(), loop);

    // Stopping does not cut the sound off: it swaps in the end clip, which plays once for 0.2
    // seconds and is over at the check 0.25 seconds later.
    manager->StopSoundEffect("Sequence");
    EXPECT_EQ(source->clip(), end);
    EXPECT_FALSE(source->loop());
    EXPECT_TRUE(source->isPlaying());
    world.StepSeconds(0.25f);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(world.log().Count("Failed to"), 0);
}

TEST_F(AudioManagerTest, StartLoopEndIsNotRestartedNorStoppedBeforeItsLoop) {
    world.Step();
    AudioSource* source = Source("Sequence");
    manager->PlaySoundEffect("Sequence");
    world.StepSeconds(0.1f);
    float position = source->time();
    // The start clip is still playing at 0.1 seconds, so this second play is refused with an error
    // and the position stays where it was.
    manager->PlaySoundEffect("Sequence");
    EXPECT_TRUE(world.log().Contains("Failed to Play SoundEffect"));
    EXPECT_EQ(world.log().entries().back().level, engine::LogLevel::Error);
    EXPECT_FLOAT_EQ(source->time(), position);

    // A stop during the start clip is refused as well and leaves the sequence running: at 0.1 +
    // 0.3 = 0.4 seconds it has passed the 0.3 second start and gone into its loop.
    manager->StopSoundEffect("Sequence");
    EXPECT_TRUE(world.log().Contains("Failed to Stop SoundEffect"));
    EXPECT_EQ(source->clip(), start);
    world.StepSeconds(0.3f);
    EXPECT_EQ(source->clip(), loop);
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(AudioManagerTest, RandomPicksAmongItsClipsEvenly) {
    world.Step();
    AudioSource* source = Source("Bark");
    int counts[3] = {0, 0, 0};
    for (int i = 0; i < 3000; ++i) {
        manager->PlaySoundEffect("Bark");
        EXPECT_TRUE(source->isPlaying());
        for (int k = 0; k < 3; ++k) {
            counts[k] += source->clip() == barks[static_cast<std::size_t>(k)] ? 1 : 0;
        }
    }
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        // An even choice gives 1000 picks per clip with a standard deviation of about 26, so the
        // bounds of 120 to either side leave more than four deviations for chance.
        EXPECT_GT(counts[k], 880);
        EXPECT_LT(counts[k], 1120);
    }
    // The sum shows that each play used one of the three clips.
    EXPECT_EQ(counts[0] + counts[1] + counts[2], 3000);
}

TEST_F(AudioManagerTest, GroupSwitchesPauseWithoutRewindingAndSilencePlaysMeanwhile) {
    world.Step();
    world.StepSeconds(1.0f);
    float position = music->time();
    manager->SetMusicActive(false);
    manager->SetSoundEffectsActive(false);
    EXPECT_FALSE(music->isPlaying());
    // Played while the effects are off, this one is lost rather than kept for later: it is still
    // silent after they are switched on again.
    manager->PlaySoundEffect("Once");
    world.StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(music->time(), position);

    manager->SetMusicActive(true);
    manager->SetSoundEffectsActive(true);
    EXPECT_TRUE(music->isPlaying());
    // The music goes on from where it was paused, although a second has passed in between.
    EXPECT_FLOAT_EQ(music->time(), position);
    EXPECT_FALSE(Source("Once")->isPlaying());
    world.StepSeconds(0.5f);
    EXPECT_NEAR(music->time(), position + 0.5f, 0.02f);
}

TEST_F(AudioManagerTest, AroundAnAdvertisementEverythingStopsAndComesBackAsTheSwitchesSay) {
    struct Case {
        bool sounds;
        bool music;
    };
    const Case cases[] = {{true, true}, {false, true}, {true, false}, {false, false}};
    world.Step();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "sounds " << c.sounds << ", music " << c.music);
        // The sequence is now in its 0.3 second start clip, so the step to its loop is still
        // pending when everything is stopped.
        manager->PlaySoundEffect("Sequence");
        manager->StopAllSounds();
        EXPECT_FALSE(music->enabled());
        for (const AudioManager::SoundEffect& effect : manager->soundEffects) {
            EXPECT_FALSE(effect.source->enabled()) << effect.name;
        }
        // The flags change between stop and resume, so the result shows that ResumeAllSounds asks
        // the switches anew and does not restore what was on before.
        soundsOn = c.sounds;
        musicOn = c.music;
        manager->ResumeAllSounds();
        EXPECT_EQ(music->enabled(), c.music);
        for (const AudioManager::SoundEffect& effect : manager->soundEffects) {
            EXPECT_EQ(effect.source->enabled(), c.sounds) << effect.name;
        }
        // The start-then-loop sequence was stopped: its loop never begins.
        world.StepSeconds(0.5f);
        EXPECT_NE(Source("Sequence")->clip(), loop);
        // The four cases share one manager. The effects are switched on again and the sequence is
        // ended, so that the next round's play is neither silenced nor refused.
        manager->SetSoundEffectsActive(true);
        Source("Sequence")->Stop();
    }
}

TEST_F(AudioManagerTest, PlayMusicSwitchesTracksAndCanResumeWhereTheLastOneStood) {
    world.Step();
    world.StepSeconds(1.0f);
    float menuPosition = music->time();
    manager->PlayMusic(Track::Gameplay, false);
    // PlayMusic notes the position of the track it leaves, even when it is not asked to resume.
    EXPECT_FLOAT_EQ(manager->trackPlaybackTime, menuPosition);
    EXPECT_EQ(music->clip(), gameplay);
    EXPECT_FLOAT_EQ(music->time(), 0.0f);
    EXPECT_TRUE(music->isPlaying());

    world.StepSeconds(0.5f);
    float gameplayPosition = music->time();
    // There is one saved position, not one per track: the menu music resumes at the 0.5 seconds
    // the gameplay track had reached, not at the point where it was left itself.
    manager->PlayMusic(Track::MainMenu, true);
    EXPECT_EQ(music->clip(), menu);
    EXPECT_FLOAT_EQ(music->time(), gameplayPosition);

    // A track number beyond the two in the list is logged and leaves the current music in place.
    manager->PlayMusic(static_cast<Track>(7), false);
    EXPECT_EQ(music->clip(), menu);
    EXPECT_TRUE(world.log().Contains("no track 7"));
}

TEST_F(AudioManagerTest, AMissingNameWarnsForEveryOperationAndChangesNothing) {
    world.Step();
    manager->PlaySoundEffect("Nope");
    manager->StopSoundEffect("Nope");
    EXPECT_EQ(manager->GetSoundEffect("Nope"), nullptr);
    EXPECT_EQ(manager->GetSoundEffectSource("Nope"), nullptr);
    // Names match exactly, case and all.
    manager->PlaySoundEffect("jump");
    // Four operations were given this name and each one warns, the two lookups included.
    EXPECT_EQ(world.log().Count("Sound : Nope not found."), 4);
    EXPECT_TRUE(world.log().Contains("Sound : jump not found."));
    EXPECT_FALSE(Source("Jump")->isPlaying());
}

TEST_F(AudioManagerTest, ASecondManagerRemovesItselfAndTheFirstSurvivesSceneLoads) {
    engine::SceneManager::RegisterScene("Other", [] {});
    // The new scene is empty and brings no manager of its own, so the one found here must have
    // been carried over.
    engine::SceneManager::LoadScene("Other");
    EXPECT_EQ(AudioManager::instance, manager);
    ASSERT_TRUE(manager->alive());

    engine::GameObject* second = engine::GameObject::Create("AudioManager");
    // No construction scope is open here, so the second manager wakes inside AddComponent, finds
    // the place taken and destroys its object before any frame is stepped.
    second->AddComponent<AudioManager>();
    EXPECT_FALSE(second->alive());
    world.Step();
    EXPECT_EQ(AudioManager::instance, manager);
    EXPECT_EQ(engine::GameObject::Find("AudioManager"), manager->gameObject());
    EXPECT_TRUE(music->isPlaying());

    // The static instance is cleared together with its object, so it does not go on pointing to a
    // destroyed manager.
    engine::Destroy(manager->gameObject());
    world.Step();
    EXPECT_EQ(AudioManager::instance, nullptr);
}
