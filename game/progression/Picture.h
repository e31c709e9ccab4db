#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct Picture;
/// Pictures are shared by every holder; null means no picture.
using PictureRef = std::shared_ptr<const Picture>;

/// A small picture drawn by the game itself (an icon, a flag): straight RGBA bytes, four per pixel, rows
/// from the top. The renderer turns it into a texture when it first draws it, keyed by `name`.
///
/// A picture may be painted only when its pixels are first asked for, so that one nothing ever shows (every
/// picture of a run without a window) costs nothing; its name and size are known from the start.
struct Picture {
    std::string name;
    int width = 0;
    int height = 0;

    Picture() = default;
    Picture(std::string name, int width, int height, std::vector<std::uint8_t> rgba);

    /// A picture of this name and size, painted by `paint` the first time its pixels are asked for, by
    /// whichever thread asks first; another that asks meanwhile waits for it. `paint` must touch no shared
    /// state. A painting of another size (or none) leaves the picture transparent, with an error logged.
    static PictureRef Later(std::string name, int width, int height, std::function<PictureRef()> paint);

    /// The pixels, width * height * 4 bytes; painted now when they are still to be painted.
    const std::vector<std::uint8_t>& rgba() const;
    /// Whether the pixels are there already, so that asking for them costs nothing.
    bool painted() const;

private:
    struct Painting;
    std::shared_ptr<Painting> painting;
};
