#include "content/Scenes.h"
#include "tests/support/ProgramRunner.h"
#include "tests/support/ScreenPictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The diamonds collected in each match, from the result lines the game logs: "result: Won 3-1 ... diamonds
// 2".
std::vector<int> MatchDiamonds(const std::string& output) {
    std::vector<int> diamonds;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        std::size_t result = line.find("result: ");
        std::size_t count = line.rfind(" diamonds ");
        if (result == std::string::npos || count == std::string::npos || count < result) {
            continue;
        }
        const char* begin = line.data() + count + 10;
        int value = 0;
        if (std::from_chars(begin, line.data() + line.size(), value).ec == std::errc()) {
            diamonds.push_back(value);
        }
    }
    return diamonds;
}

} // namespace

// One tournament played through every screen in a window, popups and a visit to the customisation screen
// included, with a picture of each screen as it comes in: every screen gets a picture, none is blank and
// no two screens look the same. With no ads to fill, the popup that says so is shown too.
TEST(ScreenTour, EveryScreenOfATournamentGetsAPictureOfItsOwn) {
    TempFolder temp{"floppy-screen-tour"};
    // Kept after the run, so the pictures a failure names can be looked at.
    const std::string shots = std::string(FLOPPY_BINARY_DIR) + "/Testing/screen-tour";
    std::filesystem::remove_all(shots);
    ProgramRun run = RunGameProgram("--autoplay --tournaments 1 --ads none --mute --seed 1 --shots " + shots +
                                    " --data-dir " + temp.path());
    ASSERT_EQ(run.status, 0) << run.output;
    std::vector<int> diamonds = MatchDiamonds(run.output);
    EXPECT_EQ(diamonds.size(), 3u) << run.output;

    std::vector<std::string> expected = {
        "PersonalizedAdScreen",   "MainMenuScreen",       "SettingsScreen",   "NameScreen",
        "RatePopupScreen",        "QuitScreen",           "CrossPromoScreen", "CustomizationScreen",
        "NotEnoughDiamondsPopup", "TournamentInfoScreen", "GameplayHUD",      "EndScreen",
        "TournamentScreen",       "TrophyScreen"};
    // The diamonds screen follows a match only when diamonds were collected in it; its first offer of a
    // video then finds no ad.
    for (int collected : diamonds) {
        if (collected > 0) {
            expected.insert(expected.end(), {"DiamondScreen", "NoAdsAvailablePopup"});
            break;
        }
    }
    std::vector<std::string> problems;
    std::vector<ScreenPicture> pictures = LoadScreenPictures(shots, problems);
    std::vector<std::string> found = ScreenPictureProblems(pictures, expected, SCREEN_PICTURE_LIMITS);
    problems.insert(problems.end(), found.begin(), found.end());
    std::string text;
    for (const std::string& problem : problems) {
        text += "  " + problem + "\n";
    }
    EXPECT_TRUE(problems.empty()) << "pictures in " << shots << ":\n" << text;

    // A first start loads the later screens' fonts ahead from a built-in list; a size it lacks was made in
    // the frame that showed it, and is kept in the cache's list.
    std::vector<std::string> guessed;
    for (const auto& [style, size] : LaterScreenFonts(false, 540, 960, false)) {
        guessed.push_back(std::to_string(static_cast<int>(style)) + " " + std::to_string(size));
    }
    std::ifstream later(temp.path() + "/cache/later-fonts.txt");
    std::string missing;
    for (std::string line; std::getline(later, line);) {
        if (std::find(guessed.begin(), guessed.end(), line) == guessed.end()) {
            missing += " \"" + line + "\"";
        }
    }
    EXPECT_EQ(missing, "") << "the later screens draw with fonts LaterScreenFonts (content/Scenes.cpp) lacks";
}
