#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

/// Sound data: 16-bit PCM frames, mono or stereo (interleaved left, right). Clips are shared by the sources
/// that play them and never change once made.
class AudioClip {
public:
    static constexpr int MIN_FREQUENCY = 8000;
    static constexpr int MAX_FREQUENCY = 192000;

    /// A clip of these samples, or null with an error in the log when they do not make one (no samples,
    /// channels other than 1 or 2, a frequency out of range, a sample count that is not whole frames).
    static std::shared_ptr<AudioClip> Create(std::string name, std::vector<std::int16_t> samples,
                                             int channels, int frequency);
    /// The same from floats in [-1, 1]; values beyond are clamped.
    static std::shared_ptr<AudioClip> FromFloats(std::string name, std::span<const float> samples,
                                                 int channels, int frequency);

    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& name() const { return clipName; }
    int channels() const { return channelCount; }
    /// Frames per second.
    int frequency() const { return sampleRate; }
    std::size_t frames() const { return data.size() / static_cast<std::size_t>(channelCount); }
    /// Seconds.
    float length() const { return static_cast<float>(frames()) / static_cast<float>(sampleRate); }
    const std::vector<std::int16_t>& samples() const { return data; }

private:
    AudioClip(std::string name, std::vector<std::int16_t> samples, int channels, int frequency);

    std::string clipName;
    std::vector<std::int16_t> data;
    int channelCount = 1;
    int sampleRate = 44100;
};

} // namespace engine
