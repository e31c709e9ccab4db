/*
 * Checks the synthesised sound set: its names and kinds, its levels, the music loop points, and
 * that synthesis is repeatable. Measure reduces a clip to three figures that the level tests
 * share. The cache tests flatten each set with AllClips and compare it, sample for sample, with a
 * fresh synthesis, while the log tells how many clips were read and how many were made. The last
 * test compares the silent set with the real one.
 */
#include "content/sounds/GameSounds.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Random.h"
#include "tests/support/ProgramRunner.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

using Type = AudioManager::SoundEffectType;

namespace {

// The peak is in raw 16-bit units, while mean and loudest are fractions of full scale (raw value
// divided by 32768).
struct Stats {
    int peak = 0;
    double mean = 0.0;
    double loudest = 0.0;
};

// Finds the loudest stretch with a sliding window: each new sample's square is added and the one
// that falls out is taken away, so the cost does not grow with the window. The clip must hold at
// least one sample, or the mean would be 0 divided by 0.
Stats Measure(const engine::AudioClip& clip) {
    Stats stats;
    const auto& s = clip.samples();
    double sum = 0.0;
    for (std::int16_t v : s) {
        stats.peak = std::max(stats.peak, std::abs(static_cast<int>(v)));
        sum += v;
    }
    stats.mean = sum / static_cast<double>(s.size()) / 32768.0;
    // Samples of the channels are interleaved, so a stereo window is 4410 values for 2205 frames,
    // which is 50 ms at 44100 Hz. A shorter clip is measured as a whole.
    const std::size_t window =
        std::min<std::size_t>(s.size(), 2205 * static_cast<std::size_t>(clip.channels()));
    double squares = 0.0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        squares += static_cast<double>(s[i]) * s[i];
        if (i >= window) {
            squares -= static_cast<double>(s[i - window]) * s[i - window];
        }
        // Nothing is recorded until the window is full: with a window of 2205, the first reading
        // comes at i = 2204.
        if (i + 1 >= window) {
            stats.loudest = std::max(stats.loudest, std::sqrt(std::max(0.0, squares) / window) / 32768.0);
        }
    }
    return stats;
}

} // namespace

TEST(GameSounds, EveryNameTheGamePlaysHasItsEffect) {
    TestWorld world;
    const GameSounds& sounds = LoadGameSounds();
    const char* names[] = {"Jump",
                           "GoalScored",
                           "Bark",
                           "RoundWon",
                           "RoundLost",
                           "Go",
                           "DiamondCollected",
                           "DiamondScreenReward",
                           "TrophyTrumpet",
                           "TrophyCheer",
                           "HitX",
                           "ButtonClick",
                           "MenuSlide"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        auto found = std::find_if(sounds.effects.begin(), sounds.effects.end(),
                                  [&](const AudioManager::SoundEffect& e) { return e.name == name; });
        ASSERT_NE(found, sounds.effects.end());
        ASSERT_FALSE(found->clips.empty());
        for (const auto& clip : found->clips) {
            ASSERT_NE(clip, nullptr);
            EXPECT_LT(clip->length(), 3.0f);
        }
        EXPECT_GT(found->volume, 0.0f);
        EXPECT_LE(found->volume, 1.0f);
    }
    // Together with the lookups above, equal counts mean there is no effect beyond these 13 names.
    EXPECT_EQ(sounds.effects.size(), std::size(names));
    // The result is dereferenced without a check against end(), which holds because the loop above
    // has already asserted that each of these names is present.
    auto type = [&](const char* name) {
        return std::find_if(sounds.effects.begin(), sounds.effects.end(),
                            [&](const AudioManager::SoundEffect& e) { return e.name == name; });
    };
    EXPECT_EQ(type("Jump")->type, Type::PitchShift);
    EXPECT_EQ(type("Bark")->type, Type::Random);
    EXPECT_EQ(type("Bark")->clips.size(), 3u);
}

TEST(GameSounds, EffectsAreCleanAndLevelledAlike) {
    const GameSounds& sounds = LoadGameSounds();
    for (const AudioManager::SoundEffect& effect : sounds.effects) {
        for (const auto& clip : effect.clips) {
            SCOPED_TRACE(clip->name());
            Stats stats = Measure(*clip);
            // Under full scale, so nothing clips; no offset; silent at both ends, so nothing clicks.
            EXPECT_LT(stats.peak, 32000);
            // A mean away from zero is a constant offset; 0.001 of full scale is about 33 raw
            // units.
            EXPECT_LT(std::fabs(stats.mean), 0.001);
            EXPECT_EQ(clip->samples().front(), 0);
            EXPECT_EQ(clip->samples().back(), 0);
            // Every effect reaches the same loudness over its loudest 50 ms, or stands at its peak limit.
            bool atTarget = std::fabs(20.0 * std::log10(stats.loudest / 0.2)) < 0.5;
            // The target of 0.2 within 0.5 dB means a loudest window between about 0.189 and
            // 0.212. A short, sharp sound may hit its peak limit before reaching that, so a peak
            // from 28501 to 31999 is accepted instead.
            bool peakLimited = stats.peak > 28500;
            EXPECT_TRUE(atTarget || peakLimited) << "loudest " << stats.loudest << ", peak " << stats.peak;
        }
    }
}

TEST(GameSounds, TheMusicLoopsAreLongStereoAndSeamless) {
    const GameSounds& sounds = LoadGameSounds();
    for (const auto& track : sounds.tracks) {
        ASSERT_NE(track, nullptr);
        SCOPED_TRACE(track->name());
        EXPECT_EQ(track->channels(), 2);
        EXPECT_GE(track->length(), 20.0f);
        Stats stats = Measure(*track);
        EXPECT_LT(stats.peak, 32000);
        EXPECT_LT(std::fabs(stats.mean), 0.001);
        // Across the loop point the wave moves no more than it does from one sample to the next anyway.
        const auto& s = track->samples();
        double typicalStep = 0.0;
        // Left and right alternate, so the previous sample of the same channel is two places back;
        // comparing neighbours would measure the difference between channels.
        for (std::size_t i = 2; i < s.size(); ++i) {
            typicalStep += std::abs(s[i] - s[i - 2]);
        }
        typicalStep /= static_cast<double>(s.size() - 2);
        for (int c = 0; c < 2; ++c) {
            // For c = 1 this compares s[1], the first right sample, with s[size - 1], the last
            // right one.
            double seam =
                std::abs(s[static_cast<std::size_t>(c)] - s[s.size() - 2 + static_cast<std::size_t>(c)]);
            EXPECT_LT(seam, 4.0 * typicalStep) << "channel " << c;
        }
    }
    // The two tracks sit at much the same loudness.
    double menu = Measure(*sounds.tracks[0]).loudest;
    double gameplay = Measure(*sounds.tracks[1]).loudest;
    // A gap of 3 dB either way lets one track's loudest window be up to about 1.41 times the
    // other's.
    EXPECT_LT(std::fabs(20.0 * std::log10(menu / gameplay)), 3.0);
}

TEST(GameSounds, SynthesisIsTheSameEveryTimeAndLeavesTheGameRandomnessAlone) {
    TestWorld world;
    engine::Random::InitState(99);
    GameSounds first = SynthesizeGameSounds();
    // Every pattern of both songs was understood.
    EXPECT_EQ(world.log().Count("not understood"), 0);
    EXPECT_EQ(world.log().Count("does not fill whole bars"), 0);
    // If synthesis had drawn from or reseeded the game's generator, this value would differ from
    // the first one drawn after seeding with 99 again.
    float drawn = engine::Random::value();
    engine::Random::InitState(99);
    EXPECT_FLOAT_EQ(engine::Random::value(), drawn);
    // The generator has now moved on by one draw, so equal samples also show that the result does
    // not depend on its state.
    GameSounds second = SynthesizeGameSounds();
    ASSERT_EQ(first.effects.size(), second.effects.size());
    for (std::size_t i = 0; i < first.effects.size(); ++i) {
        for (std::size_t k = 0; k < first.effects[i].clips.size(); ++k) {
            EXPECT_EQ(first.effects[i].clips[k]->samples(), second.effects[i].clips[k]->samples());
        }
    }
    EXPECT_EQ(first.tracks[1]->samples(), second.tracks[1]->samples());
}

namespace {

// Every clip of the effects and both tracks, in one order.
std::vector<std::shared_ptr<const engine::AudioClip>> AllClips(const GameSounds& sounds) {
    std::vector<std::shared_ptr<const engine::AudioClip>> clips;
    for (const AudioManager::SoundEffect& effect : sounds.effects) {
        clips.insert(clips.end(), effect.clips.begin(), effect.clips.end());
    }
    // Tracks go last, after the effects in their own order, so the same index in two lists means
    // the same sound. The pointers are copied and the sample data stays shared.
    clips.insert(clips.end(), sounds.tracks.begin(), sounds.tracks.end());
    return clips;
}

void ExpectSameSounds(const GameSounds& made, const GameSounds& expected) {
    auto a = AllClips(made), b = AllClips(expected);
    // A failed ASSERT leaves this helper but not the calling test. Here it keeps the loop from
    // indexing past the shorter list.
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        SCOPED_TRACE(b[i]->name());
        ASSERT_NE(a[i], nullptr);
        EXPECT_EQ(a[i]->channels(), b[i]->channels());
        EXPECT_EQ(a[i]->frequency(), b[i]->frequency());
        // Comparing inside EXPECT_TRUE makes a mismatch fail without printing the two sample
        // vectors.
        EXPECT_TRUE(a[i]->samples() == b[i]->samples());
    }
}

} // namespace

TEST(GameSoundsCache, ASecondRunReadsTheVerySoundsTheFirstSynthesisedAndADamagedFileIsMadeAfresh) {
    TestWorld world;
    TempFolder cache("floppy-sound-cache");
    // A folder left by a build whose sound code differed.
    std::filesystem::create_directories(cache.path() + "/sounds-0000000000000000");
    GameSounds expected = SynthesizeGameSounds();

    GameSounds first = LoadOrSynthesizeGameSounds(cache.path());
    ExpectSameSounds(first, expected);
    // The 17 clips are three for Bark, one for each of the other 12 effects, and the two tracks.
    EXPECT_TRUE(world.log().Contains("(0 clips from the cache, 17 synthesised)"));
    EXPECT_FALSE(std::filesystem::exists(cache.path() + "/sounds-0000000000000000"));

    GameSounds second = LoadOrSynthesizeGameSounds(cache.path());
    ExpectSameSounds(second, expected);
    EXPECT_TRUE(world.log().Contains("(17 clips from the cache, 0 synthesised)"));

    // Cut one file short and break another's header.
    std::filesystem::path folder;
    // Takes the last entry found, so it relies on the cache holding a single folder, the old one
    // having been removed by the first load.
    for (const auto& entry : std::filesystem::directory_iterator(cache.path())) {
        folder = entry.path();
    }
    std::filesystem::resize_file(folder / "MainMenu.wav", 1000);
    {
        // Opening for both reading and writing keeps the rest of the file; writing alone would
        // empty it. Just the first four bytes, where a WAV file has its RIFF mark, are replaced.
        // The enclosing block closes the file, so the bytes are on disk before the next load.
        std::ofstream broken(folder / "Jump.wav", std::ios::binary | std::ios::in | std::ios::out);
        broken << "JUNK";
    }
    GameSounds third = LoadOrSynthesizeGameSounds(cache.path());
    ExpectSameSounds(third, expected);
    EXPECT_TRUE(world.log().Contains("the cached MainMenu.wav is damaged; it is made afresh"));
    EXPECT_TRUE(world.log().Contains("the cached Jump.wav is damaged; it is made afresh"));
    // The damage costs two clips and no more: 15 read plus 2 made is again 17.
    EXPECT_TRUE(world.log().Contains("(15 clips from the cache, 2 synthesised)"));
    LoadOrSynthesizeGameSounds(cache.path());
    EXPECT_TRUE(world.log().Contains("(17 clips from the cache, 0 synthesised)"));
}

TEST(GameSoundsCache, AFolderThatCannotBeWrittenStillGivesTheSounds) {
    TestWorld world;
    TempFolder temp("floppy-sound-cache");
    // A regular file stands where a parent folder is needed, so creating the cache folder below it
    // fails whatever the user's permissions.
    std::string blocker = temp.path() + "/file";
    std::ofstream(blocker) << "not a folder";
    GameSounds sounds = LoadOrSynthesizeGameSounds(blocker + "/cache");
    ExpectSameSounds(sounds, SynthesizeGameSounds());
}

TEST(GameSounds, SilentStandInsCarryEveryNameAndKindButNoSound) {
    GameSounds silent = SilentGameSounds();
    GameSounds real = SynthesizeGameSounds();
    ASSERT_EQ(silent.effects.size(), real.effects.size());
    for (std::size_t i = 0; i < real.effects.size(); ++i) {
        SCOPED_TRACE(real.effects[i].name);
        EXPECT_EQ(silent.effects[i].name, real.effects[i].name);
        EXPECT_EQ(silent.effects[i].type, real.effects[i].type);
        EXPECT_EQ(silent.effects[i].volume, real.effects[i].volume);
        // Clip counts must match too, so code that picks among an effect's clips has the same
        // range to choose from in both sets.
        ASSERT_EQ(silent.effects[i].clips.size(), real.effects[i].clips.size());
    }
    for (const auto& clip : AllClips(silent)) {
        ASSERT_NE(clip, nullptr);
        EXPECT_FLOAT_EQ(clip->length(), STAND_IN_SECONDS);
        EXPECT_TRUE(
            std::all_of(clip->samples().begin(), clip->samples().end(), [](auto v) { return v == 0; }));
    }
}
