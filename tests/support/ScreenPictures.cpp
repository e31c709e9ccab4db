/*
 * Loads a folder of numbered screen pictures and checks them as a set. Loading reports unusable
 * files as problems and goes on with the rest. The check then looks for expected screens without a
 * picture, pictures with too few colours, and pictures of different screens that look alike.
 * Problems are gathered as text, so one run shows them all, and an empty list means that the set
 * passed.
 */
#include "tests/support/ScreenPictures.h"

#include "engine/render/Texture.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <system_error>
#include <unordered_set>

namespace fs = std::filesystem;

namespace {

// The order and the screen's name from "<order>-<screen>.png".
bool SplitName(const std::string& file, int& order, std::string& screen) {
    // The first dash splits the name, so the screen's name may hold more dashes. In "12-shop.png"
    // the dash is at 2 and the screen has 11 - 4 - 2 - 1 = 4 letters. The ending holds no dash, so
    // this length cannot drop below 0.
    std::size_t dash = file.find('-');
    if (dash == std::string::npos || file.size() < 4 || file.compare(file.size() - 4, 4, ".png") != 0) {
        return false;
    }
    auto [end, error] = std::from_chars(file.data(), file.data() + dash, order);
    screen = file.substr(dash + 1, file.size() - 4 - dash - 1);
    // The number must reach right up to the dash: "1a-shop.png" stops at the a and is refused, as
    // is a name that starts with the dash.
    return error == std::errc() && end == file.data() + dash && !screen.empty();
}

std::string Format(const char* format, double value) {
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

} // namespace

std::vector<ScreenPicture> LoadScreenPictures(const std::string& folder, std::vector<std::string>& problems) {
    std::vector<std::pair<int, ScreenPicture>> found;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        if (entry.path().extension() != ".png") {
            continue;
        }
        ScreenPicture picture;
        picture.file = entry.path().filename().string();
        int order = 0;
        if (!SplitName(picture.file, order, picture.screen)) {
            problems.push_back(picture.file + ": not named <order>-<screen>.png");
            continue;
        }
        std::shared_ptr<engine::Texture> texture = engine::Texture::LoadPng(entry.path().string());
        if (!texture) {
            problems.push_back(picture.file + ": cannot be read as a PNG");
            continue;
        }
        picture.image.width = texture->width();
        picture.image.height = texture->height();
        picture.image.rgba = texture->pixels();
        found.emplace_back(order, std::move(picture));
    }
    if (error) {
        problems.push_back(folder + ": cannot be read: " + error.message());
    }
    // A directory is listed in no fixed order. Sorting by number puts 2 before 10, which sorting
    // by name would not.
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<ScreenPicture> pictures;
    for (auto& [order, picture] : found) {
        pictures.push_back(std::move(picture));
    }
    return pictures;
}

// Looks at every fourth pixel of every fourth row and keeps the top four bits of each channel, so
// slight shading does not count as a new colour: 0x37 and 0x3C both become 3. There can be at most
// 4096 results.
int DistinctColours(const engine::FrameImage& image) {
    std::unordered_set<std::uint32_t> colours;
    for (int y = 0; y < image.height; y += 4) {
        for (int x = 0; x < image.width; x += 4) {
            const std::uint8_t* p = &image.rgba[(static_cast<std::size_t>(y) * image.width + x) * 4];
            colours.insert(static_cast<std::uint32_t>(p[0] >> 4) << 8 |
                           static_cast<std::uint32_t>(p[1] >> 4) << 4 |
                           static_cast<std::uint32_t>(p[2] >> 4));
        }
    }
    return static_cast<int>(colours.size());
}

// The average runs over red, green and blue and leaves out alpha. One-pixel pictures (10, 20, 30)
// and (13, 20, 24) differ by 3 + 0 + 6 = 9, which over 3 channels gives 3.0. Pictures of unequal
// size, or empty ones, get the largest difference, 255.
double MeanDifference(const engine::FrameImage& a, const engine::FrameImage& b) {
    if (a.width != b.width || a.height != b.height || a.rgba.size() != b.rgba.size() || a.rgba.empty()) {
        return 255.0;
    }
    std::uint64_t total = 0;
    for (std::size_t i = 0; i < a.rgba.size(); i += 4) {
        for (std::size_t channel = 0; channel < 3; ++channel) {
            total += static_cast<std::uint64_t>(std::abs(a.rgba[i + channel] - b.rgba[i + channel]));
        }
    }
    return static_cast<double>(total) / static_cast<double>(a.rgba.size() / 4 * 3);
}

std::vector<std::string> ScreenPictureProblems(const std::vector<ScreenPicture>& pictures,
                                               const std::vector<std::string>& expected,
                                               const ScreenPictureLimits& limits) {
    std::vector<std::string> problems;
    std::set<std::string> pictured;
    for (const ScreenPicture& picture : pictures) {
        pictured.insert(picture.screen);
    }
    for (const std::string& screen : expected) {
        if (!pictured.contains(screen)) {
            problems.push_back(screen + ": no picture");
        }
    }
    for (const ScreenPicture& picture : pictures) {
        int colours = DistinctColours(picture.image);
        if (colours < limits.minColours) {
            problems.push_back(picture.file + ": blank, " + std::to_string(colours) + " colours");
        }
    }
    // Starting j after i compares each pair once: five pictures make ten pairs. Two pictures of
    // the same screen may look alike, so they are skipped.
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        for (std::size_t j = i + 1; j < pictures.size(); ++j) {
            if (pictures[i].screen == pictures[j].screen) {
                continue;
            }
            double difference = MeanDifference(pictures[i].image, pictures[j].image);
            if (difference < limits.minDifference) {
                problems.push_back(pictures[i].file + " and " + pictures[j].file +
                                   ": alike, mean difference " + Format("%.2f", difference));
            }
        }
    }
    return problems;
}
