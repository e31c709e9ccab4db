#pragma once

#include "engine/render/Renderer.h"

#include <string>
#include <vector>

/// A picture of one screen as the game's --shots writes it: <order>-<screen's name>.png.
struct ScreenPicture {
    std::string file;
    std::string screen;
    engine::FrameImage image;
};

/// Every PNG in `folder`, in the order the game took them. A file that cannot be read, or whose name is
/// not <order>-<screen>.png, is added to `problems` and left out.
std::vector<ScreenPicture> LoadScreenPictures(const std::string& folder, std::vector<std::string>& problems);

/// How many colours a picture has, counted over every fourth pixel of every fourth row with 4 bits a
/// channel: 1 for a picture of one flat colour.
int DistinctColours(const engine::FrameImage& image);

/// The mean absolute difference of two pictures' red, green and blue, 0 to 255 (255 when their sizes
/// differ): 0 for copies.
double MeanDifference(const engine::FrameImage& a, const engine::FrameImage& b);

struct ScreenPictureLimits {
    /// Fewer colours than this is a blank picture.
    int minColours = 0;
    /// Two pictures of different screens closer than this show the same thing.
    double minDifference = 0.0;
};

/// Limits read off the pictures of whole tournaments at 540x960. The plainest real screen (the diamonds,
/// a sunburst and one gem) has 145 colours, while a flat colour under the ad strip's text has 41 to 49; the
/// two closest screens (the diamonds and the trophy, the same sunburst in two colours) differ by 16.6,
/// while the same screen pictured again differs by up to 4.6 (11.6 with another match's score).
inline constexpr ScreenPictureLimits SCREEN_PICTURE_LIMITS{.minColours = 80, .minDifference = 8.0};

/// What is wrong with a set of screen pictures, one line each, naming the pictures: a screen of `expected`
/// with no picture, a blank picture, two pictures of different screens that look the same. Pictures of
/// the same screen (the match screen of each round) may look alike. Empty when nothing is wrong.
std::vector<std::string> ScreenPictureProblems(const std::vector<ScreenPicture>& pictures,
                                               const std::vector<std::string>& expected,
                                               const ScreenPictureLimits& limits);
