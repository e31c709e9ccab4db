// Puts every PNG of a folder side by side on one sheet, each under its file name, for reviewing the game's
// screens at a glance: floppy-contact-sheet DIR OUT.png [COLUMNS]
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_RESIZE_IMPLEMENTATION
#include <stb/stb_easy_font.h>
#include <stb/stb_image.h>
#include <stb/stb_image_resize.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Every picture gets a cell of THUMB_WIDTH by THUMB_HEIGHT pixels with a strip of LABEL_HEIGHT
// under it. GAP separates the cells and is also the margin around the sheet.
constexpr int THUMB_WIDTH = 270;
constexpr int THUMB_HEIGHT = 480;
constexpr int LABEL_HEIGHT = 28;
constexpr int GAP = 12;
constexpr std::uint8_t BACKGROUND[3] = {0x1D, 0x2B, 0x53};

// Pixels are stored row by row from the top, three bytes each, without padding. rgb must already
// hold width * height * 3 bytes when Fill is called.
struct Sheet {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;

    // The rectangle is clipped to the sheet, not to a cell: a long label runs on under the next
    // picture, and in the last column it is cut off instead of being written outside rgb.
    void Fill(int x0, int y0, int w, int h, const std::uint8_t* color) {
        for (int y = std::max(0, y0); y < std::min(height, y0 + h); ++y) {
            for (int x = std::max(0, x0); x < std::min(width, x0 + w); ++x) {
                std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
                p[0] = color[0];
                p[1] = color[1];
                p[2] = color[2];
            }
        }
    }
};

// The file name in stb's small bitmap font, twice its size, white.
void DrawLabel(Sheet& sheet, int x, int y, const std::string& text) {
    // One quad takes 4 vertices of 16 bytes, so 937 quads fit; stb stops adding quads when the
    // buffer is full.
    static char buffer[60000];
    int quads = stb_easy_font_print(0, 0, const_cast<char*>(text.c_str()), nullptr, buffer, sizeof buffer);
    const std::uint8_t white[3] = {0xFF, 0xFF, 0xFF};
    const float* vertices = reinterpret_cast<const float*>(buffer);
    for (int q = 0; q < quads; ++q) {
        // Each vertex is x, y, z and a packed colour: four floats.
        const float* v = vertices + q * 16;
        // Vertices 0 and 2 are opposite corners, hence the offsets 0, 1 and 8, 9. A quad from x 3
        // to 5 is drawn from 6 to 10.
        int left = static_cast<int>(v[0]) * 2, top = static_cast<int>(v[1]) * 2;
        int right = static_cast<int>(v[8]) * 2, bottom = static_cast<int>(v[9]) * 2;
        sheet.Fill(x + left, y + top, right - left, bottom - top, white);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: floppy-contact-sheet DIR OUT.png [COLUMNS]\n");
        return 2;
    }
    std::vector<fs::path> pictures;
    std::error_code error;
    // With the error code a missing folder gives an empty range instead of an exception, and the
    // check after the loop reports it.
    for (const auto& entry : fs::directory_iterator(argv[1], error)) {
        // The comparison is case-sensitive, so "A.PNG" is left out; subfolders are not searched.
        if (entry.is_regular_file() && entry.path().extension() == ".png") {
            pictures.push_back(entry.path());
        }
    }
    if (error || pictures.empty()) {
        std::fprintf(stderr, "floppy-contact-sheet: no PNG pictures in %s\n", argv[1]);
        return 1;
    }
    // Shots are numbered in the order they were taken: "3-EndScreen.png" comes before "12-TrophyScreen.png".
    auto number = [](const fs::path& p) {
        std::string name = p.filename().string();
        // A name that does not start with a number leaves n at 0 and so sorts before "1-...".
        int n = 0;
        std::from_chars(name.data(), name.data() + name.size(), n);
        return n;
    };
    std::sort(pictures.begin(), pictures.end(), [&](const fs::path& a, const fs::path& b) {
        // Equal numbers are ordered by name, because a directory is listed in no particular order.
        return number(a) != number(b) ? number(a) < number(b) : a.filename() < b.filename();
    });
    int columns = 6;
    if (argc > 3) {
        // Text that is not a number leaves the default of 6; 0 becomes 1 and 50 becomes 20.
        std::from_chars(argv[3], argv[3] + std::char_traits<char>::length(argv[3]), columns);
        columns = std::clamp(columns, 1, 20);
    }
    int count = static_cast<int>(pictures.size());
    // Rounds up: 13 pictures in 6 columns give (13 + 5) / 6 = 3 rows.
    int rows = (count + columns - 1) / columns;
    Sheet sheet;
    // Fewer pictures than columns make a narrower sheet: two pictures need 12 + 2 * 282 = 576
    // pixels.
    sheet.width = GAP + std::min(columns, count) * (THUMB_WIDTH + GAP);
    sheet.height = GAP + rows * (THUMB_HEIGHT + LABEL_HEIGHT + GAP);
    sheet.rgb.resize(static_cast<std::size_t>(sheet.width) * sheet.height * 3);
    sheet.Fill(0, 0, sheet.width, sheet.height, BACKGROUND);
    // One buffer serves all pictures, since none is scaled to more than a full cell.
    std::vector<std::uint8_t> thumb(static_cast<std::size_t>(THUMB_WIDTH) * THUMB_HEIGHT * 3);
    for (int i = 0; i < count; ++i) {
        int w = 0, h = 0, channels = 0;
        std::uint8_t* pixels = stbi_load(pictures[i].c_str(), &w, &h, &channels, 3);
        if (!pixels) {
            std::fprintf(stderr, "floppy-contact-sheet: cannot read %s: %s\n", pictures[i].c_str(),
                         stbi_failure_reason());
            return 1;
        }
        // Fit inside the cell, keeping the picture's shape.
        float scale = std::min(static_cast<float>(THUMB_WIDTH) / w, static_cast<float>(THUMB_HEIGHT) / h);
        // A 540x270 picture has scale 0.5 and becomes 270x135, placed 172 pixels down its cell.
        // The lower bound of 1 keeps a very thin picture from shrinking to nothing.
        int tw = std::max(1, static_cast<int>(w * scale)), th = std::max(1, static_cast<int>(h * scale));
        stbir_resize_uint8(pixels, w, h, 0, thumb.data(), tw, th, 0, 3);
        stbi_image_free(pixels);
        // With 6 columns, picture 7 is in column 1 of row 1, at x = 12 + 282 = 294 and y = 12 +
        // 520 = 532.
        int cellX = GAP + (i % columns) * (THUMB_WIDTH + GAP);
        int cellY = GAP + (i / columns) * (THUMB_HEIGHT + LABEL_HEIGHT + GAP);
        int x0 = cellX + (THUMB_WIDTH - tw) / 2, y0 = cellY + (THUMB_HEIGHT - th) / 2;
        for (int y = 0; y < th; ++y) {
            std::copy_n(&thumb[static_cast<std::size_t>(y) * tw * 3], tw * 3,
                        &sheet.rgb[(static_cast<std::size_t>(y0 + y) * sheet.width + x0) * 3]);
        }
        DrawLabel(sheet, cellX + 4, cellY + THUMB_HEIGHT + 6, pictures[i].stem().string());
    }
    if (!stbi_write_png(argv[2], sheet.width, sheet.height, 3, sheet.rgb.data(), sheet.width * 3)) {
        std::fprintf(stderr, "floppy-contact-sheet: cannot write %s\n", argv[2]);
        return 1;
    }
    std::printf("%s: %d pictures\n", argv[2], count);
    return 0;
}
