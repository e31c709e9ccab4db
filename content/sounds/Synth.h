#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class AudioClip;
}

// The small kit every sound of the game is made from: oscillators, noise, filters, envelopes and the
// finishing of a clip (no DC, no clicks, a common loudness).
namespace synth {

constexpr int SAMPLE_RATE = 44100;
constexpr float PI = 3.14159265358979f;

/// Samples in this many seconds (at least 1).
int Samples(float seconds);
float MidiToHz(float note);

/// floor() by way of a truncating conversion, for |v| below 2^31; without SSE4.1, std::floor is a call.
inline float FastFloor(float v) {
    float truncated = static_cast<float>(static_cast<int>(v));
    return truncated > v ? truncated - 1.0f : truncated;
}

/// sin(2π·turns), accurate to a few millionths; much cheaper than std::sin in the hot loops.
inline float SinTurns(float turns) {
    float x = turns - FastFloor(turns + 0.5f); // [-0.5, 0.5)
    // Fold onto [-0.25, 0.25], where the odd series converges fast.
    x = x > 0.25f ? 0.5f - x : (x < -0.25f ? -0.5f - x : x);
    float z = 2.0f * PI * x;
    float z2 = z * z;
    return z * (1.0f + z2 * (-1.0f / 6.0f +
                             z2 * (1.0f / 120.0f + z2 * (-1.0f / 5040.0f + z2 * (1.0f / 362880.0f)))));
}

/// White noise in [-1, 1] from its own fixed seed: the same sound every run, and the game's random numbers
/// are left alone.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state(seed ? seed : 0x9E3779B9u) {}
    float Next() { return Uniform() * 2.0f - 1.0f; }
    /// A float in [0, 1).
    float Uniform() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state >> 8) * (1.0f / 16777216.0f);
    }

private:
    std::uint32_t state;
};

/// One running waveform; each call moves the phase on by one sample at `hz`.
class Oscillator {
public:
    explicit Oscillator(float phase = 0.0f) : phase(phase) {}
    float Sine(float hz) { return SinTurns(Advance(hz)); }
    /// Band-limited saw and pulse, so high notes do not alias.
    float Saw(float hz) {
        float dt = std::fmin(hz * (1.0f / SAMPLE_RATE), 0.5f);
        float t = Advance(hz);
        return 2.0f * t - 1.0f - PolyBlep(t, dt);
    }
    float Square(float hz, float width = 0.5f) {
        float dt = std::fmin(hz * (1.0f / SAMPLE_RATE), 0.5f);
        float t = Advance(hz);
        float v = t < width ? 1.0f : -1.0f;
        v += PolyBlep(t, dt);
        float shifted = t + 1.0f - width;
        v -= PolyBlep(shifted >= 1.0f ? shifted - 1.0f : shifted, dt);
        // A pulse that is not square carries DC; take it out here.
        return v - (2.0f * width - 1.0f);
    }
    float Triangle(float hz) { return 4.0f * std::fabs(Advance(hz) - 0.5f) - 1.0f; }
    float phaseTurns() const { return phase; }

private:
    // The correction that rounds off a waveform's jump, t and dt in turns.
    static float PolyBlep(float t, float dt) {
        if (t < dt) {
            t /= dt;
            return t + t - t * t - 1.0f;
        }
        if (t > 1.0f - dt) {
            t = (t - 1.0f) / dt;
            return t * t + t + t + 1.0f;
        }
        return 0.0f;
    }
    float Advance(float hz) {
        float now = phase;
        phase += hz * (1.0f / SAMPLE_RATE);
        if (phase >= 1.0f) {
            phase -= FastFloor(phase);
        }
        return now;
    }
    float phase;
};

/// A state-variable filter that stays stable while its cutoff moves.
class Filter {
public:
    struct Output {
        float low;
        float band;
        float high;
    };
    Filter(float hz = 1000.0f, float q = 0.707f) { Set(hz, q); }
    void Set(float hz, float q);
    Output Process(float in) {
        float v3 = in - ic2;
        float v1 = a1 * ic1 + a2 * v3;
        float v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2.0f * v1 - ic1;
        ic2 = 2.0f * v2 - ic2;
        return {v2, v1, in - k * v1 - v2};
    }
    float Low(float in) { return Process(in).low; }
    float Band(float in) { return Process(in).band; }
    float High(float in) { return Process(in).high; }

private:
    float a1 = 0, a2 = 0, a3 = 0, k = 1;
    float ic1 = 0, ic2 = 0;
};

/// A linear rise over `attack` seconds, then an exponential fall with time constant `tau`; one value per
/// sample, for the loops where std::exp per sample would cost too much.
class PluckEnvelope {
public:
    PluckEnvelope(float attack, float tau);
    float Next() {
        if (n < attackSamples) {
            return static_cast<float>(n++) * attackStep;
        }
        float v = level;
        level *= factor;
        return v;
    }

private:
    int n = 0;
    int attackSamples;
    float attackStep;
    float level = 1.0f;
    float factor;
};

/// Attack, decay towards sustain, held until `gate` seconds, then a linear release; one value per sample.
class AdsrEnvelope {
public:
    AdsrEnvelope(float attack, float decay, float sustain, float release, float gate);
    float Next() {
        float v = 0.0f;
        if (n < gateSamples) {
            if (n < attackSamples) {
                v = static_cast<float>(n) * attackStep;
            } else {
                v = sustain + excess;
                excess *= factor;
            }
            last = v;
        } else {
            if (n == gateSamples) {
                releaseStep = last / static_cast<float>(releaseSamples);
            }
            last = std::fmax(0.0f, last - releaseStep);
            v = last;
        }
        ++n;
        return v;
    }

private:
    int n = 0;
    int attackSamples;
    int gateSamples;
    int releaseSamples;
    float attackStep;
    float sustain;
    float excess;
    float factor;
    float releaseStep = 0.0f;
    float last = 0.0f;
};

/// Linear rise over `attack` seconds, then exponential fall with time constant `tau`.
float Pluck(float t, float attack, float tau);
/// Attack, decay to sustain, and a release that starts at `gate` seconds; 0 once released.
float Adsr(float t, float attack, float decay, float sustain, float release, float gate);

/// Adds `in` into `out` from sample `at`, growing `out` when needed.
void MixInto(std::vector<float>& out, const std::vector<float>& in, int at, float gain = 1.0f);

struct Level {
    float peak;
    /// RMS over the whole sound.
    float rms;
    /// The loudest 50 ms of the sound, as RMS.
    float loudness;
};
/// Peak and RMS; the loudest 50 ms only when asked, as it costs a pass of its own.
Level Measure(const std::vector<float>& samples, int channels, bool findLoudest = true);

/// Removes DC, fades the ends so nothing clicks, and scales the sound to `targetLoudness` (RMS of its
/// loudest 50 ms) without letting its peak pass `peakLimit`.
std::shared_ptr<engine::AudioClip> FinishEffect(std::string name, std::vector<float> samples,
                                                float targetLoudness, float peakLimit);

} // namespace synth
