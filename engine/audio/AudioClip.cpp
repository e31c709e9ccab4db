/*
 * Turns samples into shared clips: FromFloats converts to 16-bit and passes the result to Create,
 * which refuses unusable input with a logged reason, and the destructor has the device's copy
 * freed.
 */
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioBackend.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace engine {

AudioClip::AudioClip(std::string name, std::vector<std::int16_t> samples, int channels, int frequency)
    : clipName(std::move(name)), data(std::move(samples)), channelCount(channels), sampleRate(frequency) {}

AudioClip::~AudioClip() {
    // The device side knows its copy by this clip's address, so the entry must go before another
    // clip can be made at the same address.
    detail::ReleaseClipBuffer(this);
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, std::vector<std::int16_t> samples,
                                             int channels, int frequency) {
    const char* problem = nullptr;
    if (channels != 1 && channels != 2) {
        problem = "it has neither one nor two channels";
    } else if (frequency < MIN_FREQUENCY || frequency > MAX_FREQUENCY) {
        problem = "its frequency is out of range";
    } else if (samples.empty()) {
        problem = "it has no samples";
    } else if (samples.size() % static_cast<std::size_t>(channels) != 0) {
        problem = "its samples do not make whole frames";
    }
    if (problem) {
        Log::Error("audio: clip " + name + " is not made: " + problem);
        return nullptr;
    }
    // The constructor is private, so std::make_shared could not reach it.
    return std::shared_ptr<AudioClip>(
        new AudioClip(std::move(name), std::move(samples), channels, frequency));
}

std::shared_ptr<AudioClip> AudioClip::FromFloats(std::string name, std::span<const float> samples,
                                                 int channels, int frequency) {
    std::vector<std::int16_t> pcm(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // NaN and infinity become silence. Scaling by 32767 keeps both ends within 16 bits: 1
        // gives 32767 and -1 gives -32767.
        float v = std::isfinite(samples[i]) ? std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f : 0.0f;
        // Rounds half away from zero, as lround does, at a fraction of its cost.
        pcm[i] = static_cast<std::int16_t>(v + (v >= 0.0f ? 0.5f : -0.5f));
    }
    return Create(std::move(name), std::move(pcm), channels, frequency);
}

} // namespace engine
