/*
 * Checks how an AudioSource keeps its play state through frames, restarts, pauses, clip changes,
 * seeking and copying. MakeSource puts a source with a test clip into the fixture's world, and
 * world.Step moves time on by a sixtieth of a second per frame. An expected position is therefore
 * frames / 60 times the pitch, compared with a small tolerance where it has built up over frames.
 * Pausing keeps that position, while stopping, reaching the end and changing the clip set it back
 * to zero.
 */
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "tests/support/TestClips.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <limits>

using engine::AudioSource;

namespace {

// One source on its own object, in a world of its own.
class AudioSourceTest : public ::testing::Test {
protected:
    AudioSource* MakeSource(float clipSeconds) {
        // Also remembered in the fixture, so that tests can deactivate or destroy the object. A
        // second call replaces the pointer, so the earlier object must be dealt with before it.
        object = engine::GameObject::Create("Speaker");
        AudioSource* made = object->AddComponent<AudioSource>();
        made->SetClip(TestClip(clipSeconds));
        return made;
    }
    TestWorld world;
    engine::GameObject* object = nullptr;
};

} // namespace

TEST_F(AudioSourceTest, PositionFollowsTheFramesAndTheClipEndsOrWraps) {
    struct Case {
        const char* label;
        bool loop;
        float pitch;
        int frames;
        bool playing;
        float time;
    };
    // A 0.5 s clip: 30 frames of 1/60 s.
    const Case cases[] = {
        {"halfway", false, 1.0f, 15, true, 0.25f},
        {"past the end", false, 1.0f, 31, false, 0.0f},
        {"looping past the end", true, 1.0f, 45, true, 0.25f},
        {"twice as fast", false, 2.0f, 10, true, 1.0f / 3.0f},
        {"twice as fast past the end", false, 2.0f, 16, false, 0.0f},
    };
    // At normal speed 15 frames are 0.25 s, and 31 frames pass the end, which stops the source at
    // 0. Looping for 45 frames gives 0.75 s, which wraps to 0.25 s. At double speed 10 frames
    // cover 20/60 s, and 16 frames cover 0.533 s, just past the end.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        AudioSource* source = MakeSource(0.5f);
        source->SetLoop(c.loop);
        source->SetPitch(c.pitch);
        source->Play();
        EXPECT_TRUE(source->isPlaying());
        world.Step(c.frames);
        EXPECT_EQ(source->isPlaying(), c.playing);
        EXPECT_NEAR(source->time(), c.time, 1e-3);
        engine::Destroy(object);
        world.Step();
    }
}

TEST_F(AudioSourceTest, PlayRestartsAndStopRewinds) {
    AudioSource* source = MakeSource(1.0f);
    source->Play();
    world.Step(30);
    EXPECT_NEAR(source->time(), 0.5f, 1e-3);
    // Play on a source that is already playing starts it over from zero; it does not simply carry
    // on.
    source->Play();
    EXPECT_FLOAT_EQ(source->time(), 0.0f);
    EXPECT_TRUE(source->isPlaying());
    world.Step(6);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), 0.0f);
    // Further frames must not move a stopped source.
    world.Step(6);
    EXPECT_FLOAT_EQ(source->time(), 0.0f);
}

TEST_F(AudioSourceTest, ADisabledSourceIsPausedAndResumesWhereItStood) {
    AudioSource* source = MakeSource(2.0f);
    source->Play();
    world.Step(30);
    source->SetEnabled(false);
    EXPECT_FALSE(source->isPlaying());
    world.Step(30);
    // The 30 frames spent disabled are not counted: the position is still that of the first 30.
    EXPECT_NEAR(source->time(), 0.5f, 1e-3);
    // Playing while disabled is refused: it does not rewind, and nothing starts later on its account.
    source->Play();
    EXPECT_NEAR(source->time(), 0.5f, 1e-3);
    // Enabling is enough to resume; the source remembers that it was playing when it was disabled.
    source->SetEnabled(true);
    EXPECT_TRUE(source->isPlaying());
    world.Step(30);
    EXPECT_NEAR(source->time(), 1.0f, 1e-3);

    // Deactivating the object pauses it the same way.
    object->SetActive(false);
    // These frames do not count either, so the position is still 1.0 s once the object is active
    // again.
    world.Step(30);
    EXPECT_FALSE(source->isPlaying());
    object->SetActive(true);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 1.0f, 1e-3);
}

TEST_F(AudioSourceTest, PlayingWhileDisabledHasNoLaterEffect) {
    AudioSource* source = MakeSource(1.0f);
    source->SetEnabled(false);
    source->Play();
    world.Step(10);
    // Unlike the pause above, this source was not playing when it was disabled, so enabling it has
    // nothing to resume.
    source->SetEnabled(true);
    EXPECT_FALSE(source->isPlaying());
    world.Step(10);
    EXPECT_FLOAT_EQ(source->time(), 0.0f);
}

TEST_F(AudioSourceTest, ChangingTheClipStopsAndSeekingWrapsAroundTheClip) {
    AudioSource* source = MakeSource(1.0f);
    source->Play();
    // Moves the position to 0.2 s, so that the return to zero after the clip change can be seen.
    world.Step(12);
    source->SetClip(TestClip(2.0f));
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), 0.0f);

    source->Play();
    // In the 2 s clip, 2.5 s wraps round to 0.5 s. A negative time does not wrap backwards but
    // goes to the start.
    source->SetTime(2.5f);
    EXPECT_NEAR(source->time(), 0.5f, 1e-4);
    source->SetTime(-3.0f);
    EXPECT_FLOAT_EQ(source->time(), 0.0f);
    source->SetTime(1.25f);
    world.Step(15);
    // 1.25 s and 15 more frames of 1/60 s make 1.5 s: playback goes on from the place it was moved
    // to.
    EXPECT_NEAR(source->time(), 1.5f, 1e-3);
}

TEST_F(AudioSourceTest, SettingsStayInTheirRanges) {
    AudioSource* source = MakeSource(1.0f);
    struct Case {
        float asked;
        float volume;
        float pitch;
    };
    const Case cases[] = {{-1.0f, 0.0f, AudioSource::MIN_PITCH},
                          {0.5f, 0.5f, 0.5f},
                          {7.0f, 1.0f, AudioSource::MAX_PITCH},
                          {std::numeric_limits<float>::quiet_NaN(), 0.0f, 1.0f}};
    // Each value is given to both settings, which limit it differently: 7 becomes volume 1 but the
    // highest pitch. NaN compares false with everything, so a plain clamp would let it through; it
    // has to become volume 0 and pitch 1.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        source->SetVolume(c.asked);
        source->SetPitch(c.asked);
        EXPECT_FLOAT_EQ(source->volume(), c.volume);
        EXPECT_FLOAT_EQ(source->pitch(), c.pitch);
    }
}

TEST_F(AudioSourceTest, PlayingWithoutAClipWarnsAndDoesNothing) {
    // Built by hand, since MakeSource would give the source a clip.
    object = engine::GameObject::Create("Speaker");
    AudioSource* source = object->AddComponent<AudioSource>();
    source->Play();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(world.log().Contains("Speaker has no clip to play"));
}

TEST_F(AudioSourceTest, ACopiedSourceKeepsItsSettingsButDoesNotPlay) {
    AudioSource* source = MakeSource(1.0f);
    source->SetVolume(0.3f);
    source->SetLoop(true);
    source->Play();
    // Copied while the original is playing, so the check below shows that the play state is left
    // out of the copy.
    engine::GameObject* copy = engine::Instantiate(*object, nullptr);
    AudioSource* copied = copy->GetComponent<AudioSource>();
    ASSERT_NE(copied, nullptr);
    // Both sources refer to the same clip; the sample data is not duplicated.
    EXPECT_EQ(copied->clip(), source->clip());
    EXPECT_FLOAT_EQ(copied->volume(), 0.3f);
    EXPECT_TRUE(copied->loop());
    EXPECT_FALSE(copied->isPlaying());
    copied->Play();
    world.Step(6);
    // The copy plays on its own from zero: 6 frames are 0.1 s.
    EXPECT_NEAR(copied->time(), 0.1f, 1e-3);
}
