/*
 * Hands out pixels that either exist from construction or are painted on the first request. The
 * pixels live in a Painting behind a shared pointer, so copies of a Picture share one painting and
 * its result. The rgba method paints under a once flag, while painted only looks at the done mark
 * and starts no work.
 */
#include "game/progression/Picture.h"

#include "engine/core/Log.h"

#include <atomic>
#include <mutex>

struct Picture::Painting {
    std::once_flag once;
    std::function<PictureRef()> paint;
    std::vector<std::uint8_t> rgba;
    std::atomic<bool> done = false;
};

Picture::Picture(std::string name, int width, int height, std::vector<std::uint8_t> rgba)
    : name(std::move(name)), width(width), height(height), painting(std::make_shared<Painting>()) {
    painting->rgba = std::move(rgba);
    painting->done = true;
}

PictureRef Picture::Later(std::string name, int width, int height, std::function<PictureRef()> paint) {
    auto picture = std::make_shared<Picture>();
    picture->name = std::move(name);
    picture->width = width;
    picture->height = height;
    picture->painting = std::make_shared<Painting>();
    picture->painting->paint = std::move(paint);
    return picture;
}

const std::vector<std::uint8_t>& Picture::rgba() const {
    static const std::vector<std::uint8_t> none;
    if (!painting) {
        return none;
    }
    // If paint throws, the once flag stays open and paint is kept, so the next request tries
    // again.
    std::call_once(painting->once, [this] {
        if (painting->done) {
            return;
        }
        PictureRef painted = painting->paint ? painting->paint() : nullptr;
        painting->paint = nullptr;
        const auto size = static_cast<std::size_t>(std::max(0, width) * std::max(0, height) * 4);
        // A 16 by 8 picture must bring 16 * 8 * 4 = 512 bytes; asking for them also paints the
        // result if it was itself deferred.
        if (painted && painted->width == width && painted->height == height &&
            painted->rgba().size() == size) {
            painting->rgba = painted->rgba();
        } else {
            engine::Log::Error("The picture " + name + " could not be painted at " + std::to_string(width) +
                               "x" + std::to_string(height) + "; it stays transparent");
            painting->rgba.assign(size, 0);
        }
        // Set last, so that painted() turns true only once the pixels are in place.
        painting->done = true;
    });
    return painting->rgba;
}

bool Picture::painted() const {
    return !painting || painting->done;
}
