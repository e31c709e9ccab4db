/*
 * Shapes and finishes raw float samples at SAMPLE_RATE, from note and time conversions through
 * filter coefficients and envelopes to mixing and levelling. The envelope classes are set up here
 * and then stepped once per sample by their Next, while Pluck and Adsr work out the same shapes
 * directly from a time t. A finished sound goes through FinishEffect, which filters and fades it,
 * levels it by what Measure reports and hands it to AudioClip::FromFloats.
 */
#include "content/sounds/Synth.h"

#include "engine/audio/AudioClip.h"

#include <algorithm>

namespace synth {

// Rounds to the nearest sample: 0.001 s is 44.1 samples, so 44. Zero and negative lengths still
// give 1.
int Samples(float seconds) {
    return std::max(1, static_cast<int>(std::lround(seconds * SAMPLE_RATE)));
}

// Note 69 is 440 Hz and 12 notes double it, so 81 gives 880 Hz.
float MidiToHz(float note) {
    return 440.0f * std::exp2((note - 69.0f) / 12.0f);
}

// Changes only the coefficients and leaves the running state (ic1, ic2) alone, so the cutoff can
// be swept in the middle of a sound.
void Filter::Set(float hz, float q) {
    // The upper bound, 19845 Hz, keeps the tangent's argument below a quarter turn, where it would
    // run off to infinity.
    float cutoff = std::clamp(hz, 10.0f, SAMPLE_RATE * 0.45f);
    float g = std::tan(PI * cutoff / SAMPLE_RATE);
    k = 1.0f / std::max(q, 0.05f);
    a1 = 1.0f / (1.0f + g * (g + k));
    a2 = g * a1;
    a3 = g * a2;
}

// `factor` is the fall per sample; multiplied up over `tau` seconds it leaves 1/e of the level.
PluckEnvelope::PluckEnvelope(float attack, float tau)
    : attackSamples(static_cast<int>(attack * SAMPLE_RATE)),
      attackStep(attackSamples > 0 ? 1.0f / static_cast<float>(attackSamples) : 0.0f),
      factor(std::exp(-1.0f / (tau * SAMPLE_RATE))) {}

// `excess` is the height still above sustain, which Next shrinks by `factor`. The release lasts at
// least one sample because Next divides by it.
AdsrEnvelope::AdsrEnvelope(float attack, float decay, float sustainLevel, float release, float gate)
    : attackSamples(static_cast<int>(attack * SAMPLE_RATE)),
      gateSamples(static_cast<int>(gate * SAMPLE_RATE)),
      releaseSamples(std::max(1, static_cast<int>(release * SAMPLE_RATE))),
      attackStep(attackSamples > 0 ? 1.0f / static_cast<float>(attackSamples) : 0.0f), sustain(sustainLevel),
      excess(1.0f - sustainLevel), factor(std::exp(-1.0f / (decay * SAMPLE_RATE))) {}

float Pluck(float t, float attack, float tau) {
    if (t < 0.0f) {
        return 0.0f;
    }
    if (t < attack) {
        return t / attack;
    }
    return std::exp(-(t - attack) / tau);
}

float Adsr(float t, float attack, float decay, float sustain, float release, float gate) {
    auto held = [&](float s) {
        if (s < attack) {
            return s / attack;
        }
        return sustain + (1.0f - sustain) * std::exp(-(s - attack) / decay);
    };
    if (t < 0.0f) {
        return 0.0f;
    }
    if (t < gate) {
        return held(t);
    }
    // The release falls from the level reached at the gate, even in mid-attack: with attack 0.02
    // and gate 0.01 it starts at 0.5.
    float fall = 1.0f - (t - gate) / release;
    return fall > 0.0f ? held(gate) * fall : 0.0f;
}

void MixInto(std::vector<float>& out, const std::vector<float>& in, int at, float gain) {
    if (at < 0) {
        return;
    }
    std::size_t end = static_cast<std::size_t>(at) + in.size();
    if (out.size() < end) {
        out.resize(end, 0.0f);
    }
    // Taken only after the resize, which may move the storage.
    float* dst = out.data() + at;
    for (std::size_t i = 0; i < in.size(); ++i) {
        dst[i] += in[i] * gain;
    }
}

Level Measure(const std::vector<float>& samples, int channels, bool findLoudest) {
    Level level{0.0f, 0.0f, 0.0f};
    if (samples.empty()) {
        return level;
    }
    double total = 0.0;
    for (float s : samples) {
        level.peak = std::max(level.peak, std::fabs(s));
        total += static_cast<double>(s) * s;
    }
    level.rms = static_cast<float>(std::sqrt(total / static_cast<double>(samples.size())));
    if (!findLoudest) {
        return level;
    }
    // A running sum over a 50 ms window finds the loudest stretch.
    const std::size_t window =
        std::min(samples.size(), static_cast<std::size_t>(SAMPLE_RATE / 20 * channels));
    double sum = 0.0;
    double loudest = 0.0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        sum += static_cast<double>(samples[i]) * samples[i];
        if (i >= window) {
            sum -= static_cast<double>(samples[i - window]) * samples[i - window];
        }
        // Only full windows count. In mono the first is complete at i = 2204; a sound shorter than
        // the window is measured whole.
        if (i + 1 >= window) {
            loudest = std::max(loudest, sum);
        }
    }
    level.loudness = static_cast<float>(std::sqrt(std::max(0.0, loudest) / static_cast<double>(window)));
    return level;
}

std::shared_ptr<engine::AudioClip> FinishEffect(std::string name, std::vector<float> samples,
                                                float targetLoudness, float peakLimit) {
    // Room for the DC filter's own tail before the end fade.
    samples.resize(samples.size() + Samples(0.04f), 0.0f);
    constexpr float DC_POLE = 0.9972f; // about 20 Hz
    float lastIn = 0.0f;
    float lastOut = 0.0f;
    for (float& s : samples) {
        float out = s - lastIn + DC_POLE * lastOut;
        lastIn = s;
        lastOut = out;
        s = out;
    }
    // Each fade takes at most a quarter of the sound, so the two never overlap.
    const int fadeIn = std::min<int>(Samples(0.001f), static_cast<int>(samples.size()) / 4);
    const int fadeOut = std::min<int>(Samples(0.012f), static_cast<int>(samples.size()) / 4);
    for (int i = 0; i < fadeIn; ++i) {
        samples[i] *= static_cast<float>(i) / fadeIn;
    }
    for (int i = 0; i < fadeOut; ++i) {
        float w = static_cast<float>(i) / fadeOut;
        samples[samples.size() - 1 - i] *= w * w;
    }
    Level level = Measure(samples, 1);
    float gain = 1.0f;
    if (level.loudness > 0.0f && level.peak > 0.0f) {
        // The smaller gain wins: loudness 0.1 aimed at 0.2 asks for 2, but peak 0.6 under a limit
        // of 0.9 allows only 1.5. A silent sound keeps gain 1, which avoids dividing by zero.
        gain = std::min(targetLoudness / level.loudness, peakLimit / level.peak);
    }
    for (float& s : samples) {
        s *= gain;
    }
    return engine::AudioClip::FromFloats(std::move(name), samples, 1, SAMPLE_RATE);
}

} // namespace synth
