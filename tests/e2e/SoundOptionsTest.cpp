#include "engine/audio/AudioClip.h"
#include "engine/audio/WavFile.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {

struct GameRun {
    int status;
    std::string output;
};

GameRun RunGame(const std::string& arguments) {
    std::string command = std::string(FLOPPY_BINARY_DIR) + "/floppy-hoops " + arguments + " 2>&1";
    GameRun run{-1, {}};
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        return run;
    }
    std::array<char, 4096> buffer{};
    while (fgets(buffer.data(), buffer.size(), pipe)) {
        run.output += buffer.data();
    }
    int raw = pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

class SoundOptions : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetQuiet(true);
        std::string pattern = (fs::temp_directory_path() / "floppy-sounds-XXXXXX").string();
        folder = mkdtemp(pattern.data());
    }
    void TearDown() override { fs::remove_all(folder); }
    std::string folder;
};

} // namespace

TEST_F(SoundOptions, ExportWritesEveryEffectAndBothTracksAsWaveFiles) {
    GameRun run = RunGame("--export-sounds " + folder + "/out");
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
    EXPECT_EQ(count, static_cast<int>(std::size(files)));
    EXPECT_EQ(engine::ReadWav(folder + "/out/MainMenu.wav")->channels(), 2);
}

TEST_F(SoundOptions, AnExportThatCannotBeWrittenFailsWithAReason) {
    fs::path blocker = fs::path(folder) / "file";
    FILE* f = std::fopen(blocker.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    GameRun run = RunGame("--export-sounds " + (blocker / "out").string());
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("cannot make the folder"), std::string::npos) << run.output;
}

TEST_F(SoundOptions, AMutedRunPlaysSilentlyAndEndsWell) {
    GameRun run = RunGame("--headless --mute --frames 60 --data-dir " + folder);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("audio: muted; the game plays silently"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("not found"), std::string::npos) << run.output;
}
