/*
 * Runs the built game with a window, so most of these tests need a display, and checks its exit
 * status, its output and the files it writes. Screenshots are loaded back as PNG to check their
 * size and contents. The failure tests take away one thing the program relies on, such as the
 * display, the sound library or a writable path, and check how the run ends. One test also
 * compares the font list the game saved with FirstFrameFonts, called in the test process itself.
 */
#include "content/Scenes.h"
#include "engine/render/Texture.h"

#include "tests/support/ProgramRunner.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <unistd.h>
#include <filesystem>
#include <set>
#include <string>

namespace fs = std::filesystem;

namespace {

class Windowed : public ::testing::Test {
protected:
    TempFolder temp{"floppy-window"};
    const std::string& folder = temp.path();
};

} // namespace

TEST_F(Windowed, ScreenshotOfTheTestSceneIsAFullFrameOfManyColours) {
    std::string shot = folder + "/out.png";
    ProgramRun run = RunGameProgram("--frames 30 --screenshot " + shot + " --data-dir " + folder);
    ASSERT_EQ(run.status, 0) << run.output;
    auto picture = engine::Texture::LoadPng(shot);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width(), 540);
    EXPECT_EQ(picture->height(), 960);
    std::set<std::uint32_t> colours;
    for (int y = 0; y < 960; y += 8) {
        for (int x = 0; x < 540; x += 8) {
            // Every eighth pixel both ways gives 68 by 120 samples. Dropping the low 12 bits
            // merges pixels that differ only there, so slight shading alone does not pass for many
            // colours.
            colours.insert(picture->PixelAt(x, y) >> 12);
        }
    }
    EXPECT_GT(colours.size(), 50u);
}

TEST_F(Windowed, TheFirstStartLoadsAheadTheFontsTheDefaultWindowsFirstFramesDrawWith) {
    ProgramRun run = RunGameProgram("--frames 2 --data-dir " + folder);
    ASSERT_EQ(run.status, 0) << run.output;
    std::ifstream list(folder + "/cache/first-fonts.txt");
    // The extra parentheses round the first argument keep this from being parsed as a function
    // declaration.
    std::string remembered((std::istreambuf_iterator<char>(list)), std::istreambuf_iterator<char>());
    std::string guessed;
    // Rebuilds the saved file's text, one "style size" line per font, so the order of the fonts
    // counts as well as the set.
    for (const auto& [style, size] : FirstFrameFonts(false, 540, 960, false)) {
        guessed += std::to_string(static_cast<int>(style)) + " " + std::to_string(size) + "\n";
    }
    EXPECT_EQ(remembered, guessed) << "the first screens draw with other fonts now: FirstFrameFonts "
                                      "(content/Scenes.cpp) should name these";
}

TEST_F(Windowed, AWideWindowLetterboxesTheFrameAndTheScreenshotKeepsIt) {
    std::string shot = folder + "/wide.png";
    ProgramRun run =
        RunGameProgram("--size 800x600 --frames 3 --screenshot " + shot + " --data-dir " + folder);
    ASSERT_EQ(run.status, 0) << run.output;
    auto picture = engine::Texture::LoadPng(shot);
    ASSERT_TRUE(picture);
    // The portrait frame fills the window's height: 600 high, 338 wide.
    EXPECT_EQ(picture->height(), 600);
    // 600 * 540 / 960 is 337.5, rounded up to 338. The bars at the sides of the 800 wide window
    // are not part of the picture.
    EXPECT_EQ(picture->width(), 338);
}

TEST_F(Windowed, NoDisplayIsExplainedAndExitsWithOne) {
    // Forcing the x11 driver while both display variables are unset leaves SDL no other way to
    // open a window.
    ProgramRun run = RunGameProgram("--frames 1 --data-dir " + folder, ProgramOutput::OutputAndLog,
                                    "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11");
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("--headless"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("xvfb-run"), std::string::npos) << run.output;
}

TEST_F(Windowed, WithoutItsSoundLibraryTheGamePlaysSilently) {
    // Found first in the library path, a file the loader cannot take for the sound library.
    std::ofstream(folder + "/libopenal.so.1")
        << "Floppy Hoops makes its sounds at start; none are kept here.\n";
    // The temporary stream above is closed at the end of its statement, so the file is complete
    // before the game starts.
    ProgramRun run = RunGameProgram("--match --frames 30 --data-dir " + folder, ProgramOutput::OutputAndLog,
                                    "LD_LIBRARY_PATH=" + folder);
    EXPECT_EQ(run.status, 0) << run.output;
    // The message has to name this very file, which shows that the loader tried it and not an
    // installed library.
    EXPECT_NE(run.output.find("audio: no sound library (" + folder + "/libopenal.so.1: "), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("the game plays silently"), std::string::npos) << run.output;
}

TEST_F(Windowed, UnknownSceneAndHeadlessScreenshotAreErrors) {
    ProgramRun unknown = RunGameProgram("--scene Nowhere --frames 1 --data-dir " + folder);
    EXPECT_EQ(unknown.status, 2);
    EXPECT_NE(unknown.output.find("Nowhere"), std::string::npos);
    // A headless run has no picture to save. It ends with status 1, unlike the 2 for a scene that
    // does not exist, and must leave no file.
    ProgramRun headless =
        RunGameProgram("--headless --frames 1 --screenshot " + folder + "/x.png --data-dir " + folder);
    EXPECT_EQ(headless.status, 1);
    EXPECT_FALSE(fs::exists(folder + "/x.png"));
}

TEST_F(Windowed, AScreenshotPathThatIsAFolderIsAFailure) {
    const std::string atFolder = folder + "/shot.png";
    // A folder at the target path cannot be opened for writing as a file, not even by root.
    fs::create_directory(atFolder);
    ProgramRun run = RunGameProgram("--frames 3 --screenshot " + atFolder + " --data-dir " + folder);
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("was not written"), std::string::npos) << run.output;
}

TEST_F(Windowed, AnOldScreenshotThatCannotBeWrittenOverIsAFailure) {
    if (geteuid() == 0) {
        GTEST_SKIP() << "root writes over a read-only file";
    }
    const std::string stale = folder + "/stale.png";
    std::ofstream(stale) << "an old picture";
    // Replaces all permissions, leaving the owner reading rights only.
    fs::permissions(stale, fs::perms::owner_read);
    // The old picture is still there after the failed write, so a check that the file exists would
    // pass; the program has to notice the write itself failing.
    ProgramRun old = RunGameProgram("--frames 3 --screenshot " + stale + " --data-dir " + folder);
    EXPECT_EQ(old.status, 1) << old.output;
}
