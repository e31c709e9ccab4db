#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

/// A video made in code: a number of frames at a frame rate, each painted on request into RGBA pixels
/// (rows from the top), so a promotion can play without recorded footage.
class VideoClip {
public:
    /// Paints frame `frame` (0 to frameCount - 1) into `rgba`, which holds width * height * 4 bytes.
    using FramePainter = std::function<void(int frame, std::vector<std::uint8_t>& rgba)>;

    /// Null (with an error logged) when a size, the rate or the count is not positive or there is no painter.
    static std::shared_ptr<VideoClip> Create(std::string name, int width, int height, float frameRate,
                                             int frameCount, FramePainter painter);

    const std::string& name() const { return clipName; }
    int width() const { return pixelWidth; }
    int height() const { return pixelHeight; }
    float frameRate() const { return rate; }
    int frameCount() const { return frames; }
    /// Seconds.
    double length() const { return static_cast<double>(frames) / rate; }
    void PaintFrame(int frame, std::vector<std::uint8_t>& rgba) const;

private:
    std::string clipName;
    int pixelWidth = 0;
    int pixelHeight = 0;
    float rate = 30.0f;
    int frames = 0;
    FramePainter painter;
};

} // namespace engine
