#include "engine/ui/VideoClip.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace engine {

std::shared_ptr<VideoClip> VideoClip::Create(std::string name, int width, int height, float frameRate,
                                             int frameCount, FramePainter painter) {
    if (width <= 0 || height <= 0 || width > 4096 || height > 4096 || !(frameRate > 0.0f) ||
        frameCount <= 0 || !painter) {
        Log::Error("Video clip " + name +
                   " needs a size up to 4096, a positive frame rate and frame count, and a painter");
        return nullptr;
    }
    auto clip = std::make_shared<VideoClip>();
    clip->clipName = std::move(name);
    clip->pixelWidth = width;
    clip->pixelHeight = height;
    clip->rate = frameRate;
    clip->frames = frameCount;
    clip->painter = std::move(painter);
    return clip;
}

void VideoClip::PaintFrame(int frame, std::vector<std::uint8_t>& rgba) const {
    rgba.resize(static_cast<std::size_t>(pixelWidth) * pixelHeight * 4);
    painter(std::clamp(frame, 0, frames - 1), rgba);
    // A painter that changed the size gets its buffer put right, so a texture never reads past it.
    rgba.resize(static_cast<std::size_t>(pixelWidth) * pixelHeight * 4);
}

} // namespace engine
