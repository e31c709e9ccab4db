#include "content/sounds/Sequencer.h"

#include "engine/audio/AudioClip.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

namespace {

struct Played {
    float hz;
    float seconds;
    float velocity;
};

// An instrument that records what it is asked for and answers with a one-sample click.
Sequencer::Instrument Recorder(std::vector<Played>& played, std::size_t length = 1) {
    return [&played, length](float hz, float seconds, float velocity) {
        played.push_back({hz, seconds, velocity});
        return std::vector<float>(length, 1.0f);
    };
}

// Frames where the left channel stands well above the rest.
std::set<std::size_t> LoudFrames(const engine::AudioClip& clip) {
    const auto& s = clip.samples();
    int top = 0;
    for (std::size_t i = 0; i < s.size(); i += 2) {
        top = std::max(top, static_cast<int>(s[i]));
    }
    std::set<std::size_t> frames;
    for (std::size_t i = 0; i < s.size(); i += 2) {
        if (s[i] > top / 4) {
            frames.insert(i / 2);
        }
    }
    return frames;
}

} // namespace

TEST(Sequencer, EveryKindOfStepBecomesTheNoteItNames) {
    TestWorld world;
    std::vector<Played> played;
    Sequencer song({.name = "test", .bpm = 120.0f, .bars = 1});
    song.SetChords({{48, {60, 64, 67}}});
    int voice = song.AddInstrument(Recorder(played), {});
    EXPECT_TRUE(song.AddPattern(voice, 0, 1, "C4 - - . +7 . c . 1' . x o F#3 Bb3 . 3"));
    auto clip = song.Render(0.1f, 0.9f);
    ASSERT_NE(clip, nullptr);

    const float step = static_cast<float>(song.samplesPerStep()) / 44100.0f;
    struct Expected {
        int midi;
        int steps;
        float velocity;
    };
    // Rendered once per distinct note, in the order first met.
    const Expected expected[] = {{60, 3, 0.85f}, {55, 1, 0.9f},  {64, 1, 0.8f},  {67, 1, 0.8f}, {72, 1, 0.8f},
                                 {60, 1, 1.0f},  {60, 1, 0.55f}, {54, 1, 0.85f}, {58, 1, 0.85f}};
    std::vector<Expected> asked(std::begin(expected), std::end(expected));
    ASSERT_EQ(played.size(), asked.size() + 1); // the chord's C4 differs from the held C4 by length
    std::size_t k = 0;
    for (const Played& p : played) {
        if (std::fabs(p.seconds - step) < 1e-4f && std::fabs(p.hz - 261.63f) < 0.05f &&
            std::fabs(p.velocity - 0.8f) < 1e-4f) {
            continue; // the chord's root, C4 for one step
        }
        ASSERT_LT(k, asked.size());
        SCOPED_TRACE(asked[k].midi);
        EXPECT_NEAR(p.hz, 440.0f * std::exp2((asked[k].midi - 69) / 12.0f), 0.05f);
        EXPECT_NEAR(p.seconds, asked[k].steps * step, 1e-4f);
        EXPECT_NEAR(p.velocity, asked[k].velocity, 1e-4f);
        ++k;
    }

    const std::size_t s = static_cast<std::size_t>(song.samplesPerStep());
    EXPECT_EQ(LoudFrames(*clip),
              (std::set<std::size_t>{0, 4 * s, 6 * s, 8 * s, 10 * s, 11 * s, 12 * s, 13 * s, 15 * s}));
}

TEST(Sequencer, SwingDelaysTheOffStepsAndALongNoteWrapsRoundTheLoop) {
    std::vector<Played> played;
    Sequencer song({.name = "test", .bpm = 120.0f, .bars = 1, .swing = 0.25f});
    const std::size_t s = static_cast<std::size_t>(song.samplesPerStep());
    int voice = song.AddInstrument(Recorder(played), {});
    // Three steps long: the note on the last step rings on into the first two.
    int ringing = song.AddInstrument(Recorder(played, 3 * s), {.gain = 0.2f});
    song.AddPattern(voice, 0, 1, ". x . . . . . . . . . . . . . .");
    song.AddPattern(ringing, 0, 1, ". . . . . . . . . . . . . . . x");
    auto clip = song.Render(0.1f, 0.9f);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(LoudFrames(*clip), (std::set<std::size_t>{s + s / 4}));
    // The tail of the last step's note is heard at the start, above the silence in the middle.
    const auto& samples = clip->samples();
    EXPECT_GT(samples[2 * (s / 2)], samples[2 * (8 * s)]);
    EXPECT_GT(samples[2 * (17 * s / 10)], samples[2 * (8 * s)]);
}

TEST(Sequencer, StepsItCannotReadAreRestsAndSaySo) {
    TestWorld world;
    std::vector<Played> played;
    Sequencer song({.name = "test", .bpm = 120.0f, .bars = 1});
    int voice = song.AddInstrument(Recorder(played), {});
    EXPECT_FALSE(song.AddPattern(voice, 0, 1, "C4 Q9 +x 1z H2 . . . . . . . . . . ."));
    EXPECT_EQ(world.log().Count("is not understood"), 4);
    EXPECT_FALSE(song.AddPattern(7, 0, 1, "x"));
    EXPECT_TRUE(world.log().Contains("has no instrument 7"));
    EXPECT_TRUE(song.AddPattern(voice, 0, 1, "x . . ."));
    EXPECT_TRUE(world.log().Contains("does not fill whole bars"));
    song.Render(0.1f, 0.9f);
    // C4 and the four hits of the short pattern that repeats over the bar.
    EXPECT_EQ(played.size(), 2u);
}
