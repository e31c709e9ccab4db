// Draws the game's desktop icon in every hicolor size, at build time:
//   floppy-icon OUTPUT_FOLDER
// writes OUTPUT_FOLDER/hicolor/<N>x<N>/apps/org.floppyhoops.FloppyHoops.png.

#include "content/Pictures.h"

#include "engine/render/Renderer.h"

#include <filesystem>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: floppy-icon OUTPUT_FOLDER\n";
        return 2;
    }
    // Each size is asked of AppIcon by itself; no icon is scaled from another one here.
    const int sizes[] = {16, 22, 24, 32, 48, 64, 128, 256, 512};
    for (int size : sizes) {
        std::string name = std::to_string(size) + "x" + std::to_string(size);
        std::filesystem::path folder = std::filesystem::path(argv[1]) / "hicolor" / name / "apps";
        std::error_code error;
        // Missing parent folders are made too, and a folder that already exists is no error, so
        // the tool can run again over its earlier output.
        std::filesystem::create_directories(folder, error);
        if (error) {
            std::cerr << "floppy-icon: cannot create " << folder << ": " << error.message() << "\n";
            return 1;
        }
        PictureRef icon = Pictures::AppIcon(size);
        engine::FrameImage image;
        image.width = icon->width;
        image.height = icon->height;
        image.rgba = icon->rgba();
        // One failed picture ends the run with status 1, which lets a build notice it; the sizes
        // written before it stay on disk.
        if (!image.WritePng((folder / "org.floppyhoops.FloppyHoops.png").string())) {
            return 1;
        }
    }
    return 0;
}
