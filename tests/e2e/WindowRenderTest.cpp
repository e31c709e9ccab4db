#include "engine/render/Texture.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {

struct GameRun {
    int status;
    std::string output;
};

GameRun RunGame(const std::string& environment, const std::string& arguments) {
    std::string command = environment + " " + std::string(FLOPPY_BINARY_DIR) + "/floppy-hoops " + arguments + " 2>&1";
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

class Windowed : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "floppy-window-XXXXXX").string();
        folder = mkdtemp(pattern.data());
    }
    void TearDown() override { fs::remove_all(folder); }
    std::string folder;
};

} // namespace

TEST_F(Windowed, ScreenshotOfTheTestSceneIsAFullFrameOfManyColours) {
    std::string shot = folder + "/out.png";
    GameRun run = RunGame("", "--frames 30 --screenshot " + shot + " --data-dir " + folder);
    ASSERT_EQ(run.status, 0) << run.output;
    auto picture = engine::Texture::LoadPng(shot);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width(), 540);
    EXPECT_EQ(picture->height(), 960);
    std::set<std::uint32_t> colours;
    for (int y = 0; y < 960; y += 8) {
        for (int x = 0; x < 540; x += 8) {
            colours.insert(picture->PixelAt(x, y) >> 12);
        }
    }
    EXPECT_GT(colours.size(), 50u);
}

TEST_F(Windowed, AWideWindowLetterboxesTheFrameAndTheScreenshotKeepsIt) {
    std::string shot = folder + "/wide.png";
    GameRun run = RunGame("", "--size 800x600 --frames 3 --screenshot " + shot + " --data-dir " + folder);
    ASSERT_EQ(run.status, 0) << run.output;
    auto picture = engine::Texture::LoadPng(shot);
    ASSERT_TRUE(picture);
    // The portrait frame fills the window's height: 600 high, 338 wide.
    EXPECT_EQ(picture->height(), 600);
    EXPECT_EQ(picture->width(), 338);
}

TEST_F(Windowed, NoDisplayIsExplainedAndExitsWithOne) {
    GameRun run = RunGame("env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11", "--frames 1 --data-dir " + folder);
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("--headless"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("xvfb-run"), std::string::npos) << run.output;
}

TEST_F(Windowed, UnknownSceneAndHeadlessScreenshotAreErrors) {
    GameRun unknown = RunGame("", "--scene Nowhere --frames 1 --data-dir " + folder);
    EXPECT_EQ(unknown.status, 2);
    EXPECT_NE(unknown.output.find("Nowhere"), std::string::npos);
    GameRun headless = RunGame("", "--headless --frames 1 --screenshot " + folder + "/x.png --data-dir " + folder);
    EXPECT_EQ(headless.status, 1);
    EXPECT_FALSE(fs::exists(folder + "/x.png"));
}
