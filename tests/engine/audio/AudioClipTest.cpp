/*
 * Checks how sound clips are made and stored: which sample data AudioClip accepts, how floats
 * become 16-bit samples, and how WAV files are written and read back. A refusal shows in two
 * places, a null clip and a reason in the log that TestWorld collects, which is why a world is
 * created even though no frame is stepped. The file tests write into that world's data folder and
 * take their samples from TestClip.
 */
#include "engine/audio/AudioClip.h"
#include "engine/audio/WavFile.h"
#include "tests/support/TestClips.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <vector>

using engine::AudioClip;

TEST(AudioClip, DataThatIsNotAClipIsRefusedWithAReason) {
    TestWorld world;
    struct Case {
        const char* label;
        std::size_t samples;
        int channels;
        int frequency;
        const char* reason;
    };
    const Case cases[] = {
        {"no channels", 100, 0, 44100, "neither one nor two channels"},
        {"three channels", 99, 3, 44100, "neither one nor two channels"},
        {"a frequency too low", 100, 1, 100, "frequency is out of range"},
        {"a frequency too high", 100, 1, 400000, "frequency is out of range"},
        {"no samples", 0, 1, 44100, "no samples"},
        {"half a stereo frame", 101, 2, 44100, "whole frames"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Cleared for each case, since two cases in a row share a reason and the earlier message
        // would satisfy the later check.
        world.log().Clear();
        // The samples are all zero because only their count matters: 101 samples on two channels
        // leave one without a partner.
        EXPECT_EQ(AudioClip::Create("bad", std::vector<std::int16_t>(c.samples), c.channels, c.frequency),
                  nullptr);
        EXPECT_TRUE(world.log().Contains(c.reason));
    }
    auto stereo = AudioClip::Create("good", std::vector<std::int16_t>(88200), 2, 44100);
    ASSERT_NE(stereo, nullptr);
    // 88200 samples on two channels are 44100 frames, which last one second at 44100 Hz.
    EXPECT_EQ(stereo->frames(), 44100u);
    EXPECT_FLOAT_EQ(stereo->length(), 1.0f);
}

TEST(AudioClip, FloatsAreClampedAndRounded) {
    const float floats[] = {0.0f, 0.5f, -0.5f, 1.5f, -2.0f, std::numeric_limits<float>::infinity()};
    auto clip = AudioClip::FromFloats("f", floats, 1, 44100);
    ASSERT_NE(clip, nullptr);
    // 0.5 * 32767 is 16383.5 and rounds to 16384. 1.5 and -2.0 are first clamped to 1 and -1, so
    // the lowest value is -32767 and not -32768. Infinity becomes silence instead of full volume.
    const std::vector<std::int16_t> expected = {0, 16384, -16384, 32767, -32767, 0};
    EXPECT_EQ(clip->samples(), expected);
}

class WavFileTest : public ::testing::Test {
protected:
    std::string Path(const char* name) const { return world.dataDir() + "/" + name; }
    TestWorld world;
};

TEST_F(WavFileTest, AWrittenClipReadsBackSampleForSample) {
    for (int channels : {1, 2}) {
        SCOPED_TRACE(channels);
        auto clip = TestClip(0.25f, "tone", channels);
        std::string path = Path("tone.wav");
        // The stereo pass writes over the mono pass's file, so the old contents must be fully
        // replaced.
        ASSERT_TRUE(engine::WriteWav(*clip, path));
        auto read = engine::ReadWav(path);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->channels(), channels);
        EXPECT_EQ(read->frequency(), 44100);
        // Exact equality is possible because 16-bit samples are stored without loss.
        EXPECT_EQ(read->samples(), clip->samples());
    }
}

TEST_F(WavFileTest, AFileCutShortIsReadAsFarAsItGoesAndGarbageIsRefused) {
    auto clip = TestClip(0.1f);
    std::string path = Path("cut.wav");
    ASSERT_TRUE(engine::WriteWav(*clip, path));
    std::vector<char> bytes;
    {
        // The inner block closes the file before it is opened again for writing.
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    // Keep the header and the first 1000 samples, as a writer killed halfway would leave it.
    bytes.resize(44 + 2000);
    {
        // 44 bytes of header and 2000 bytes of data at 2 bytes a sample make the 1000 samples. The
        // header still gives the full length, so the reader has to go by the bytes that are there.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    auto read = engine::ReadWav(path);
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->samples().size(), 1000u);
    // Compares only the 1000 samples that were read; the original clip goes on after them.
    EXPECT_TRUE(std::equal(read->samples().begin(), read->samples().end(), clip->samples().begin()));

    std::string garbage = Path("garbage.wav");
    {
        std::ofstream out(garbage, std::ios::binary);
        out << "this is not a sound";
    }
    EXPECT_EQ(engine::ReadWav(garbage), nullptr);
    EXPECT_EQ(engine::ReadWav(Path("missing.wav")), nullptr);
    // One message for the garbage and one for the missing file; reading the cut file must not add
    // a third.
    EXPECT_EQ(world.log().Count("audio:"), 2);
}

TEST_F(WavFileTest, AFailedWriteLeavesNoFileBehind) {
    auto clip = TestClip(0.1f);
    // The parent folder does not exist, so the file cannot even be opened.
    std::string path = Path("no-such-folder/tone.wav");
    EXPECT_FALSE(engine::WriteWav(*clip, path));
    EXPECT_TRUE(world.log().Contains("cannot write"));
    EXPECT_FALSE(std::ifstream(path).good());
}
