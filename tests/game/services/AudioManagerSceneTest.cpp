/*
 * Runs the audio manager in the game's own scenes and once against a real audio backend. The scene
 * tests check that one manager lives on through a reload, and that the stored switches are applied
 * at start and again after a stop. The last test plays one effect in a child process whose OpenAL
 * driver writes a wave file; the parent then reads that file and measures how loud it is.
 */
#include "game/services/AudioManager.h"

#include "content/sounds/GameSounds.h"
#include "game/progression/GameStateManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/WavFile.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/StoredSettings.h"
#include "engine/core/World.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

// Objects that are no longer alive may still be listed, so they are skipped; a duplicate that has
// removed itself does not count.
int CountManagers() {
    int count = 0;
    for (const auto& object : engine::World::Get().objects()) {
        count += object->alive() && object->GetComponent<AudioManager>() ? 1 : 0;
    }
    return count;
}

} // namespace

TEST(AudioManagerScene, TheGameSceneHoldsOneManagerThatOutlivesReloads) {
    TestWorld world;
    world.LoadGameScene("Boot");
    ASSERT_TRUE(world.StepUntil([] { return engine::SceneManager::activeSceneName() == "Main"; }, 10));
    world.Step();
    AudioManager* manager = AudioManager::instance;
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->gameObject()->name(), "AudioManager");
    ASSERT_TRUE(manager->musicSource);
    EXPECT_TRUE(manager->musicSource->isPlaying());
    EXPECT_EQ(manager->musicSource->clip(), manager->tracks[0]);

    // Main is loaded a second time, yet the pointer must stay the same and the count at one, with
    // the music still playing.
    engine::SceneManager::LoadScene("Main");
    world.Step(2);
    EXPECT_EQ(AudioManager::instance, manager);
    EXPECT_TRUE(manager->alive());
    EXPECT_EQ(CountManagers(), 1);
    EXPECT_TRUE(manager->musicSource->isPlaying());
}

TEST(AudioManagerScene, TheStoredChoicesAreReadAtStartAndAfterAnAdvertisement) {
    TestWorld world;
    // The choices are stored before the scene loads, because the manager reads them when it
    // starts.
    engine::StoredSettings::SetInt("soundsEnabled", 1);
    engine::StoredSettings::SetInt("musicEnabled", 0);
    engine::StoredSettings::Save();
    world.LoadGameScene("Main");
    world.Step(2);
    AudioManager* manager = AudioManager::instance;
    ASSERT_NE(manager, nullptr);
    ASSERT_NE(GameStateManager::instance, nullptr);
    // An empty list would count as on, but then the check after StopAllSounds, which expects
    // false, would fail.
    auto effectsOn = [manager] {
        return std::all_of(
            manager->soundEffects.begin(), manager->soundEffects.end(),
            [](const AudioManager::SoundEffect& e) { return e.source && e.source->enabled(); });
    };
    EXPECT_FALSE(manager->musicSource->enabled());
    EXPECT_TRUE(effectsOn());

    manager->StopAllSounds();
    EXPECT_FALSE(effectsOn());
    // Music was off at the start and is switched on while everything is stopped, so it can only
    // come back if ResumeAllSounds asks for the setting again.
    GameStateManager::instance->SetMusicEnabled(true);
    manager->ResumeAllSounds();
    EXPECT_TRUE(manager->musicSource->enabled());
    EXPECT_TRUE(effectsOn());
}

// OpenAL reads its choice of driver once per process, so the device is opened in a fresh one. The wave
// driver mixes in real time, so the child lets real time pass while it steps frames.
TEST(AudioManagerSceneDeathTest, GoalScoredReachesTheWaveFileBackend) {
    // This style runs the test program anew for the child instead of only forking it, so OpenAL
    // has not chosen a driver there yet. The child also repeats the lines up to EXPECT_EXIT.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string folder = std::string(FLOPPY_BINARY_DIR) + "/Testing";
    const std::string output = folder + "/wave-driver.wav";
    const std::string config = folder + "/wave-driver.conf";
    std::filesystem::create_directories(folder);
    // A file left by an earlier run could otherwise pass the checks below without any sound being
    // played.
    std::filesystem::remove(output);
    {
        std::ofstream conf(config, std::ios::trunc);
        conf << "[general]\nsample-type = int16\nchannels = stereo\n[wave]\nfile = " << output << "\n";
    }
    // The child must exit with 0, which means the device opened, and its error output must hold
    // the "playing on" line, hence the log is not quiet. The inner block destroys the world before
    // the device closes; std::exit would not run the destructors of locals.
    EXPECT_EXIT(
        {
            setenv("ALSOFT_DRIVERS", "wave", 1);
            setenv("ALSOFT_CONF", config.c_str(), 1);
            bool heard = false;
            {
                TestWorld world;
                engine::Log::SetQuiet(false);
                heard = engine::AudioDevice::Open();
                // The music is switched off, so only the effect reaches the file.
                BuildAudioManagerObject({nullptr, [] { return false; }});
                world.Step();
                AudioManager::instance->PlaySoundEffect("GoalScored");
                auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(900);
                while (std::chrono::steady_clock::now() < until) {
                    world.Step();
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                }
            }
            engine::AudioDevice::Close();
            std::exit(heard ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "audio: playing on");

    auto written = engine::ReadWav(output);
    ASSERT_NE(written, nullptr);
    const auto& samples = written->samples();
    ASSERT_GT(samples.size(), 44100u);
    int peak = 0;
    std::size_t loud = 0;
    for (std::int16_t s : samples) {
        // As an int the lowest sample, -32768, has a magnitude of 32768, which 16 bits could not
        // hold.
        peak = std::max(peak, std::abs(static_cast<int>(s)));
        loud += std::abs(static_cast<int>(s)) > 300 ? 1 : 0;
    }
    EXPECT_GT(peak, 3000);
    // Far more than a click: a good part of a second of sound.
    EXPECT_GT(loud, samples.size() / 10);
}
