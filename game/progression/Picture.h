#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

/// A small picture drawn by the game itself (an icon, a flag): straight RGBA bytes, four per pixel, rows
/// from the top. The renderer turns it into a texture when it first draws it, keyed by `name`.
struct Picture {
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

/// Pictures are shared by every holder; null means no picture.
using PictureRef = std::shared_ptr<const Picture>;
