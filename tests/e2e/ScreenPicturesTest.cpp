/*
 * Tests the helpers that judge screen pictures, using images drawn here instead of a run of the
 * game. Fill paints rectangles, from which Screen and BlankUnderTheAdStrip build whole frames in
 * memory. The first test hands such frames to ScreenPictureProblems and compares the reported
 * problems with the expected ones by position, so their order matters. The second writes frames as
 * PNG files and reads them back with LoadScreenPictures.
 */
#include "tests/support/ScreenPictures.h"

#include "tests/support/ProgramRunner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr int WIDTH = 540;
constexpr int HEIGHT = 960;

// Paints an opaque rectangle and cuts it off at the right and bottom edges. The start must not be
// negative, and the image must be WIDTH by HEIGHT with four bytes per pixel.
void Fill(engine::FrameImage& image, int x0, int y0, int w, int h, std::uint8_t r, std::uint8_t g,
          std::uint8_t b) {
    for (int y = y0; y < std::min(HEIGHT, y0 + h); ++y) {
        for (int x = x0; x < std::min(WIDTH, x0 + w); ++x) {
            // Rows lie one after another, four bytes to a pixel: x 2, y 1 starts at byte (540 + 2)
            // * 4 = 2168.
            std::uint8_t* p = &image.rgba[(static_cast<std::size_t>(y) * WIDTH + x) * 4];
            p[0] = r;
            p[1] = g;
            p[2] = b;
            p[3] = 255;
        }
    }
}

// A screen as the game draws one: a backdrop shading from top to bottom, a panel in the screen's own
// colour and a row of buttons.
engine::FrameImage Screen(std::uint8_t panelRed, std::uint8_t panelBlue) {
    engine::FrameImage image{WIDTH, HEIGHT, std::vector<std::uint8_t>(WIDTH * HEIGHT * 4)};
    for (int y = 0; y < HEIGHT; ++y) {
        for (int x = 0; x < WIDTH; x += 4) {
            // All three shades stay within a byte: red runs from 30 to 149, green from 0 to 178
            // and blue from 90 to 149.
            Fill(image, x, y, 4, 1, static_cast<std::uint8_t>(30 + y / 8), static_cast<std::uint8_t>(x / 3),
                 static_cast<std::uint8_t>(90 + y / 16));
        }
    }
    // Only the panel tells two of these screens apart. It covers 450 by 500 pixels, about 43
    // percent of the frame, so its colour weighs heavily in a comparison.
    Fill(image, 45, 200, 450, 500, panelRed, 240, panelBlue);
    for (int i = 0; i < 3; ++i) {
        Fill(image, 80 + i * 130, 760, 110, 60, static_cast<std::uint8_t>(60 * i), 200, 80);
    }
    return image;
}

// One flat colour under the ad strip: a screen that drew nothing of its own.
engine::FrameImage BlankUnderTheAdStrip() {
    engine::FrameImage image{WIDTH, HEIGHT, std::vector<std::uint8_t>(WIDTH * HEIGHT * 4)};
    Fill(image, 0, 0, WIDTH, HEIGHT, 29, 43, 83);
    for (int i = 0; i < 40; ++i) {
        // Forty pieces of 8 pixels make a strip from x 100 to 420, with red rising from 100 to
        // 217. The picture is therefore not one single colour, and must still be reported as
        // blank.
        Fill(image, 100 + i * 8, 900, 8, 30, static_cast<std::uint8_t>(100 + i * 3), 200, 200);
    }
    return image;
}

std::string Lines(const std::vector<std::string>& problems) {
    std::string text;
    for (const std::string& problem : problems) {
        text += problem + "\n";
    }
    return text;
}

} // namespace

TEST(ScreenPictures, NamesTheMissingTheBlankAndTheAlike) {
    const engine::FrameImage menu = Screen(250, 230);
    const engine::FrameImage settings = Screen(70, 250);
    // A copy in which only the first button changes colour: 110 by 60 pixels, a little over 1
    // percent of the frame. It is close to the menu but not identical.
    engine::FrameImage menuAnimated = menu;
    // A button moved a little: the same screen a moment later.
    Fill(menuAnimated, 80, 760, 110, 60, 250, 60, 60);

    struct Case {
        const char* name;
        std::vector<ScreenPicture> pictures;
        // The beginnings of the expected messages, in the order they are reported; an empty list
        // means the pictures are accepted.
        std::vector<std::string> problems;
    };
    const std::vector<std::string> expected = {"MainMenuScreen", "SettingsScreen"};
    // The altered menu appears twice: in the first case it is accepted beside the menu under the
    // same screen name, in the last it is reported because it carries another screen's name.
    const Case cases[] = {
        {"distinct screens, one shown twice",
         {{"1-MainMenuScreen.png", "MainMenuScreen", menu},
          {"2-SettingsScreen.png", "SettingsScreen", settings},
          {"3-MainMenuScreen.png", "MainMenuScreen", menuAnimated}},
         {}},
        {"a screen missing",
         {{"1-MainMenuScreen.png", "MainMenuScreen", menu}},
         {"SettingsScreen: no picture"}},
        {"a blank screen",
         {{"1-MainMenuScreen.png", "MainMenuScreen", menu},
          {"2-SettingsScreen.png", "SettingsScreen", BlankUnderTheAdStrip()}},
         {"2-SettingsScreen.png: blank"}},
        {"a copy under another screen's name",
         {{"1-MainMenuScreen.png", "MainMenuScreen", menu}, {"2-SettingsScreen.png", "SettingsScreen", menu}},
         {"1-MainMenuScreen.png and 2-SettingsScreen.png: alike, mean difference 0.00"}},
        {"another screen that drew the one before it again",
         {{"1-MainMenuScreen.png", "MainMenuScreen", menu},
          {"2-SettingsScreen.png", "SettingsScreen", menuAnimated}},
         {"1-MainMenuScreen.png and 2-SettingsScreen.png: alike"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> problems =
            ScreenPictureProblems(c.pictures, expected, SCREEN_PICTURE_LIMITS);
        // The counts must agree before the loop, which uses one index for both lists.
        ASSERT_EQ(problems.size(), c.problems.size()) << Lines(problems);
        for (std::size_t i = 0; i < problems.size(); ++i) {
            // Finding the text at position 0 means the message starts with it. The last case can
            // thus leave out the exact difference, while an exact copy must say 0.00.
            EXPECT_EQ(problems[i].rfind(c.problems[i], 0), 0u) << problems[i];
        }
    }
}

// The files are written out of order on purpose. Sorted as text, "10-" would come before "9-", so
// the expected order holds only if the numbers are compared as numbers.
TEST(ScreenPictures, ReadsTheGamesFileNamesInTheOrderTheyWereTaken) {
    TempFolder temp{"floppy-screen-pictures"};
    const engine::FrameImage menu = Screen(250, 230);
    ASSERT_TRUE(menu.WritePng(temp.path() + "/10-GameplayHUD.png"));
    ASSERT_TRUE(menu.WritePng(temp.path() + "/9-MainMenuScreen.png"));
    ASSERT_TRUE(menu.WritePng(temp.path() + "/notes.png"));

    std::vector<std::string> problems;
    std::vector<ScreenPicture> pictures = LoadScreenPictures(temp.path(), problems);
    ASSERT_EQ(pictures.size(), 2u);
    EXPECT_EQ(pictures[0].screen, "MainMenuScreen");
    EXPECT_EQ(pictures[1].screen, "GameplayHUD");
    // PNG loses nothing, so the picture read back must equal the one written exactly.
    EXPECT_EQ(MeanDifference(pictures[0].image, menu), 0.0);
    EXPECT_EQ(problems, std::vector<std::string>{"notes.png: not named <order>-<screen>.png"});
}
