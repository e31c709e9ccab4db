/*
 * Synthesises a sine wave as interleaved 16-bit samples and hands them to an engine clip.
 */
#include "tests/support/TestClips.h"

#include "engine/audio/AudioClip.h"

#include <cmath>
#include <cstdint>
#include <vector>

std::shared_ptr<engine::AudioClip> TestClip(float seconds, const std::string& name, int channels) {
    constexpr int RATE = 44100;
    auto frames = static_cast<std::size_t>(std::lround(seconds * RATE));
    std::vector<std::int16_t> samples(frames * static_cast<std::size_t>(channels));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // Dividing by channels gives the frame number, so a frame's channels match; 0.06 radians a
        // frame is about 421 Hz.
        samples[i] = static_cast<std::int16_t>(3000.0 * std::sin(static_cast<double>(i / channels) * 0.06));
    }
    return engine::AudioClip::Create(name, std::move(samples), channels, RATE);
}
