/*
 * Runs the built game from outside to check its sound options: exporting the sounds, muting, and
 * running headless. Each run is judged by its exit status, by lines present in or absent from its
 * output, and by what it leaves in the test's temporary folder. Exported files are also opened
 * with the engine's own WAV reader, so a file with the right name but unreadable contents fails.
 */
#include "engine/audio/AudioClip.h"
#include "engine/audio/WavFile.h"
#include "engine/core/Log.h"

#include "tests/support/ProgramRunner.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

class SoundOptions : public ::testing::Test {
protected:
    // Acts on the log of the test process, where ReadWav runs; the game logs in a process of its
    // own.
    void SetUp() override { engine::Log::SetQuiet(true); }
    TempFolder temp{"floppy-sounds"};
    const std::string& folder = temp.path();
};

} // namespace

TEST_F(SoundOptions, ExportWritesEveryEffectAndBothTracksAsWaveFiles) {
    ProgramRun run = RunGameProgram("--export-sounds " + folder + "/out");
    ASSERT_EQ(run.status, 0) << run.output;
    const char* files[] = {
        "Jump",          "GoalScored",  "Bark_1", "Bark_2",           "Bark_3",
        "RoundWon",      "RoundLost",   "Go",     "DiamondCollected", "DiamondScreenReward",
        "TrophyTrumpet", "TrophyCheer", "HitX",   "ButtonClick",      "MenuSlide",
        "MainMenu",      "Gameplay"};
    for (const char* name : files) {
        SCOPED_TRACE(name);
        auto clip = engine::ReadWav(folder + "/out/" + name + ".wav");
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->frequency(), 44100);
    }
    int count = 0;
    for (const auto& entry : fs::directory_iterator(folder + "/out")) {
        count += entry.path().extension() == ".wav" ? 1 : 0;
    }
    // The loop above finds missing files and this count finds surplus ones: 17 names, so exactly
    // 17 .wav files.
    EXPECT_EQ(count, static_cast<int>(std::size(files)));
    EXPECT_EQ(engine::ReadWav(folder + "/out/MainMenu.wav")->channels(), 2);
}

TEST_F(SoundOptions, AnExportThatCannotBeWrittenFailsWithAReason) {
    // A plain file stands where the export needs a parent folder, so no folder can be made below
    // it, whatever rights the user has.
    fs::path blocker = fs::path(folder) / "file";
    FILE* f = std::fopen(blocker.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    ProgramRun run = RunGameProgram("--export-sounds " + (blocker / "out").string());
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("cannot make the folder"), std::string::npos) << run.output;
}

TEST_F(SoundOptions, AMutedRunPlaysSilentlyAndEndsWell) {
    ProgramRun run = RunGameProgram("--headless --mute --frames 60 --data-dir " + folder);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("audio: muted; the game plays silently"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("not found"), std::string::npos) << run.output;
}

TEST_F(SoundOptions, WhereNothingCanBeHeardNoSoundIsMadeAndNoDeviceOpened) {
    for (const char* options : {"--headless", "--headless --mute"}) {
        SCOPED_TRACE(options);
        ProgramRun run = RunGameProgram(std::string(options) + " --frames 10 --data-dir " + folder);
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_NE(run.output.find("are silent stand-ins"), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("synthesised"), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("audio: muted"), std::string::npos) << run.output;
        // Both runs share the folder, so neither of them may have left a cache behind.
        EXPECT_FALSE(fs::exists(folder + "/cache"));
    }
}
