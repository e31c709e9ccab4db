/*
 * Checks that a source's position follows the stepped frames and not the sound hardware. Sources
 * play on the default device, on a muted one and across a change between the two, and must stand
 * where the frame count puts them. AudioDevice is state shared by the whole process, so a device
 * left open by one test would be met by the next; tests that depend on its state open or close it
 * first.
 */
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "tests/support/TestClips.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <cstdlib>

using engine::AudioDevice;
using engine::AudioSource;

namespace {

struct Playback {
    bool playing;
    float time;
};

// Plays a looping 1 s clip for 100 frames and reports where the source stands.
Playback PlayFor100Frames(TestWorld& world) {
    AudioSource* source = engine::GameObject::Create("Speaker")->AddComponent<AudioSource>();
    source->SetClip(TestClip(1.0f));
    source->SetLoop(true);
    source->Play();
    world.Step(100);
    return {source->isPlaying(), source->time()};
}

} // namespace

TEST(AudioDevice, SourcesRunTheSameOnASilentDeviceAsOnAnOpenOne) {
    Playback open{};
    {
        TestWorld world;
        // The result is ignored on purpose: on a machine without sound the device falls back to
        // silence, and the comparison still holds.
        AudioDevice::Open();
        open = PlayFor100Frames(world);
        AudioDevice::Close();
    }
    TestWorld world;
    // False means that nothing will be heard, not that opening failed: sources still run on the
    // silent device.
    ASSERT_FALSE(AudioDevice::Open({.mute = true}));
    EXPECT_TRUE(AudioDevice::silent());
    EXPECT_EQ(AudioDevice::deviceName(), "silent");
    EXPECT_TRUE(world.log().Contains("audio: muted"));
    Playback silent = PlayFor100Frames(world);
    EXPECT_EQ(silent.playing, open.playing);
    EXPECT_FLOAT_EQ(silent.time, open.time);
    // 100 frames are 1.667 s, which is one pass through the 1 s clip and 0.667 s of the next.
    EXPECT_NEAR(silent.time, 100.0f / 60.0f - 1.0f, 1e-3);
    AudioDevice::Close();
}

TEST(AudioDevice, ASourceGoesOnWhenTheDeviceChangesUnderIt) {
    TestWorld world;
    AudioDevice::Open({.mute = true});
    AudioSource* source = engine::GameObject::Create("Speaker")->AddComponent<AudioSource>();
    source->SetClip(TestClip(2.0f));
    source->Play();
    world.Step(30);
    AudioDevice::Open();
    EXPECT_TRUE(source->isPlaying());
    world.Step(30);
    AudioDevice::Close();
    EXPECT_TRUE(source->isPlaying());
    world.Step(30);
    // 30 frames muted, 30 on the default device and 30 after closing it add up to 1.5 s; the 2 s
    // clip has not ended by then.
    EXPECT_NEAR(source->time(), 1.5f, 1e-3);
    engine::AudioListener::SetVolume(2.0f);
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 1.0f);
}

TEST(AudioDevice, APlayBeforeAnyOpenOpensTheDefaultDevice) {
    TestWorld world;
    // Closed first, so that a device left over from another test cannot stand in for the one Play
    // must open.
    AudioDevice::Close();
    ASSERT_FALSE(AudioDevice::isOpen());
    AudioSource* source = engine::GameObject::Create("Speaker")->AddComponent<AudioSource>();
    source->SetClip(TestClip(1.0f));
    source->Play();
    EXPECT_TRUE(AudioDevice::isOpen());
    world.Step(6);
    EXPECT_NEAR(source->time(), 0.1f, 1e-3);
    AudioDevice::Close();
}

// OpenAL reads its choice of driver once per process, so this runs in a fresh one.
TEST(AudioDeviceDeathTest, NoSoundDeviceIsAWarningAndTheGamePlaysSilently) {
    // This style starts the test program anew instead of only forking it, which gives OpenAL a
    // process where the driver has not been chosen yet.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The message is matched against the child's stderr, so quiet mode has to be off there. The
    // child's own findings can come back only through its exit code: 0 when the device is open,
    // silent and reported as not heard.
    EXPECT_EXIT(
        {
            engine::Log::SetQuiet(false);
            setenv("ALSOFT_DRIVERS", "no-such-driver", 1);
            bool heard = AudioDevice::Open();
            std::exit(!heard && AudioDevice::silent() && AudioDevice::isOpen() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "audio: no sound device could be opened; the game plays silently");
}
