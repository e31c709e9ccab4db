/*
 * Renders single drum hits and notes into buffers of float samples. Each function sizes its buffer
 * for the sound plus its tail, then runs oscillators or noise through filters and envelopes one
 * sample at a time, scaling by velocity. Generators, filters and envelopes carry state from sample
 * to sample, so each must be advanced once per step and in order. They are created afresh in each
 * call, and noise gets a seed fixed by the instrument or the pitch. For some instruments velocity
 * changes the brightness as well as the level.
 */
#include "content/sounds/Instruments.h"
#include "content/sounds/Synth.h"

#include <algorithm>
#include <cmath>

namespace instruments {

using synth::AdsrEnvelope;
using synth::Filter;
using synth::Noise;
using synth::Oscillator;
using synth::Pluck;
using synth::PluckEnvelope;
using synth::SAMPLE_RATE;
using synth::Samples;

namespace {

// Seconds per sample. Time is computed as index times DT rather than summed up, so rounding errors
// do not pile up over a long note.
constexpr float DT = 1.0f / SAMPLE_RATE;
// Filters retune every few samples: a moving cutoff needs a tangent, and the ear cannot tell.
constexpr int FILTER_STRIDE = 16;

} // namespace

std::vector<float> Kick(float velocity) {
    std::vector<float> out(static_cast<std::size_t>(Samples(0.34f)));
    Oscillator body;
    Noise noise(0x4B1C);
    Filter click(3000.0f, 0.7f);
    PluckEnvelope drop(0.0f, 0.03f);
    PluckEnvelope boom(0.0015f, 0.12f);
    PluckEnvelope tick(0.0005f, 0.004f);
    for (std::size_t i = 0; i < out.size(); ++i) {
        // The pitch drops fast from a knock into a round thump.
        float hz = 48.0f + 120.0f * drop.Next();
        // The pitch runs from up to 168 Hz, with `drop` at 1, down to 48 Hz as it dies away.
        float thump = body.Sine(hz) * boom.Next();
        float knock = click.Low(noise.Next()) * tick.Next() * 0.5f;
        out[i] = (thump + knock) * velocity;
    }
    return out;
}

std::vector<float> Clap(float velocity) {
    std::vector<float> out(static_cast<std::size_t>(Samples(0.3f)));
    Noise noise(0xC1A9);
    Filter band(1300.0f, 1.1f);
    for (std::size_t i = 0; i < out.size(); ++i) {
        float t = static_cast<float>(i) * DT;
        // Three hands a few milliseconds apart, then the room.
        float env = 0.0f;
        // The hands strike at 0, 9 and 19 ms. Taking the largest envelope instead of the sum keeps
        // overlapping hands from adding up in level; the longer tail joins at 21 ms in the same
        // way.
        for (float hand : {0.0f, 0.009f, 0.019f}) {
            env = std::max(env, Pluck(t - hand, 0.0008f, 0.005f));
        }
        env = std::max(env, 0.6f * Pluck(t - 0.021f, 0.002f, 0.06f));
        out[i] = band.Band(noise.Next()) * env * 1.6f * velocity;
    }
    return out;
}

std::vector<float> Snare(float velocity) {
    std::vector<float> out(static_cast<std::size_t>(Samples(0.28f)));
    Noise noise(0x5AE3);
    Filter high(1800.0f, 0.6f);
    Oscillator shell;
    PluckEnvelope wires(0.001f, 0.07f);
    PluckEnvelope skin(0.001f, 0.04f);
    for (std::size_t i = 0; i < out.size(); ++i) {
        float t = static_cast<float>(i) * DT;
        float rattle = high.High(noise.Next()) * wires.Next();
        // The tone slides from 190 Hz to 160 Hz over the first 50 ms, passing 175 Hz at 25 ms, and
        // then stays there.
        float tone = shell.Sine(190.0f - 30.0f * std::min(t / 0.05f, 1.0f)) * skin.Next();
        out[i] = (0.8f * rattle + 0.6f * tone) * velocity;
    }
    return out;
}

std::vector<float> HiHat(float velocity) {
    std::vector<float> out(static_cast<std::size_t>(Samples(0.09f)));
    Noise noise(0x4A7);
    Filter high(7500.0f, 0.8f);
    PluckEnvelope env(0.0005f, 0.016f);
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i] = high.High(noise.Next()) * env.Next() * 0.7f * velocity;
    }
    return out;
}

std::vector<float> PluckBass(float hz, float seconds, float velocity) {
    float release = 0.04f;
    std::vector<float> out(static_cast<std::size_t>(Samples(seconds + release)));
    Oscillator square;
    Oscillator sub;
    Filter low;
    AdsrEnvelope env(0.003f, 0.22f, 0.35f, release, seconds);
    for (std::size_t i = 0; i < out.size(); ++i) {
        float t = static_cast<float>(i) * DT;
        // Index 0 passes this test, so the filter is set before its first sample. At velocity 1
        // the cutoff starts at 1780 Hz and is near 769 Hz after 60 ms; softer notes start darker.
        if (i % FILTER_STRIDE == 0) {
            low.Set(180.0f + 1600.0f * velocity * std::exp(-t / 0.06f), 1.3f);
        }
        // The sine bypasses the filter, so the fundamental keeps its weight as the square wave
        // darkens.
        float tone = low.Low(0.6f * square.Square(hz)) + 0.55f * sub.Sine(hz);
        out[i] = tone * env.Next() * velocity;
    }
    return out;
}

std::vector<float> SawBass(float hz, float seconds, float velocity) {
    float release = 0.03f;
    std::vector<float> out(static_cast<std::size_t>(Samples(seconds + release)));
    Oscillator a;
    Oscillator b(0.37f);
    Oscillator sub;
    Filter low;
    // Eight cents is a ratio of about 1.0046: against a 110 Hz note the second saw runs at about
    // 110.5 Hz, a slow beat of one every two seconds.
    const float detune = std::exp2(8.0f / 1200.0f);
    AdsrEnvelope env(0.003f, 0.1f, 0.75f, release, seconds);
    for (std::size_t i = 0; i < out.size(); ++i) {
        float t = static_cast<float>(i) * DT;
        if (i % FILTER_STRIDE == 0) {
            low.Set(260.0f + 2400.0f * std::exp(-t / 0.08f), 1.0f);
        }
        float raw = 0.5f * (a.Saw(hz) + b.Saw(hz * detune));
        float tone = low.Low(raw) + 0.45f * sub.Sine(hz);
        out[i] = tone * env.Next() * velocity;
    }
    return out;
}

std::vector<float> StringPluck(float hz, float seconds, float velocity) {
    float ring = 0.35f;
    std::vector<float> out(static_cast<std::size_t>(Samples(seconds + ring)));
    // A plucked string: a burst of noise circulating in a delay line one period long, softened each pass.
    float period = static_cast<float>(SAMPLE_RATE) / hz - 0.5f;
    // Averaging two samples in the loop delays by half a sample, which is why the period is 0.5
    // short. For a period of 99.5 the line has 102 slots, so the read position lies 2.5 slots
    // ahead of the write position, around the ring, and both slots it blends still hold old
    // samples. `hz` must be above zero.
    int length = std::max(4, static_cast<int>(std::ceil(period)) + 2);
    std::vector<float> line(static_cast<std::size_t>(length), 0.0f);
    // Seeding by pitch makes a repeated note start from the same noise, while other pitches get
    // another burst.
    Noise noise(static_cast<std::uint32_t>(hz * 977.0f));
    Filter soft(2500.0f + 3000.0f * velocity, 0.7f);
    for (float& v : line) {
        v = soft.Low(noise.Next());
    }
    int write = 0;
    float previous = 0.0f;
    const float damping = 0.996f;
    AdsrEnvelope env(0.002f, 10.0f, 1.0f, ring, seconds);
    for (std::size_t i = 0; i < out.size(); ++i) {
        float read = static_cast<float>(write) - period;
        if (read < 0.0f) {
            read += static_cast<float>(length);
        }
        int i0 = static_cast<int>(read);
        int i1 = i0 + 1 == length ? 0 : i0 + 1;
        float frac = read - static_cast<float>(i0);
        float delayed =
            line[static_cast<std::size_t>(i0)] * (1.0f - frac) + line[static_cast<std::size_t>(i1)] * frac;
        // The average wears down high partials faster than low ones, so the string mellows as it
        // rings. The damping alone leaves about 67% after 100 passes, which is one second of a 100
        // Hz note.
        float next = damping * 0.5f * (delayed + previous);
        previous = delayed;
        line[static_cast<std::size_t>(write)] = next;
        write = write + 1 == length ? 0 : write + 1;
        out[i] = next * env.Next() * velocity;
    }
    return out;
}

std::vector<float> Brass(float hz, float seconds, float velocity) {
    float release = 0.09f;
    std::vector<float> out(static_cast<std::size_t>(Samples(seconds + release)));
    Oscillator a;
    Oscillator b(0.21f);
    Filter low;
    AdsrEnvelope envelope(0.025f, 0.15f, 0.8f, release, seconds);
    float f = hz;
    for (std::size_t i = 0; i < out.size(); ++i) {
        float env = envelope.Next();
        if (i % FILTER_STRIDE == 0) {
            float t = static_cast<float>(i) * DT;
            // The brighter the louder, as a horn opens up; a slight vibrato grows on long notes.
            low.Set(500.0f + 3200.0f * env * velocity, 0.9f);
            // Vibrato depth grows to 0.4% over the first 0.3 s, about 1.8 Hz either way on a 440
            // Hz note. The pitch is held between updates, like the cutoff.
            f = hz * (1.0f + 0.004f * std::min(t / 0.3f, 1.0f) * synth::SinTurns(5.2f * t));
        }
        float raw = 0.5f * (a.Saw(f) + b.Saw(f * 1.006f));
        out[i] = low.Low(raw) * env * velocity;
    }
    return out;
}

std::vector<float> SquareLead(float hz, float seconds, float velocity) {
    float release = 0.06f;
    std::vector<float> out(static_cast<std::size_t>(Samples(seconds + release)));
    Oscillator tone;
    Oscillator vibrato;
    Filter low(3800.0f, 0.7f);
    AdsrEnvelope env(0.004f, 0.08f, 0.7f, release, seconds);
    for (std::size_t i = 0; i < out.size(); ++i) {
        float t = static_cast<float>(i) * DT;
        // No vibrato for the first 0.12 s, half depth at 0.22 s and the full 0.6% from 0.32 s on.
        float depth = 0.006f * std::clamp((t - 0.12f) / 0.2f, 0.0f, 1.0f);
        float f = hz * (1.0f + depth * vibrato.Sine(5.5f));
        out[i] = low.Low(tone.Square(f, 0.32f)) * env.Next() * velocity;
    }
    return out;
}

std::vector<float> Whistle(float hz, float seconds, float velocity) {
    float release = 0.08f;
    std::vector<float> out(static_cast<std::size_t>(Samples(seconds + release)));
    Oscillator tri;
    Oscillator overtone;
    AdsrEnvelope env(0.012f, 0.2f, 0.75f, release, seconds);
    float f = hz;
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (i % FILTER_STRIDE == 0) {
            float t = static_cast<float>(i) * DT;
            float depth = 0.007f * std::clamp((t - 0.15f) / 0.25f, 0.0f, 1.0f);
            // A small scoop up into each note, and a vibrato that comes in late.
            float scoop = 1.0f - 0.03f * std::exp(-t / 0.02f);
            // An 880 Hz note starts 3% low at about 854 Hz and has reached about 870 Hz after 20
            // ms. The overtone is taken from the same `f`, so it follows the bend an octave up.
            f = hz * scoop * (1.0f + depth * synth::SinTurns(5.0f * t));
        }
        float v = 0.8f * tri.Triangle(f) + 0.25f * overtone.Sine(2.0f * f);
        out[i] = v * env.Next() * velocity;
    }
    return out;
}

std::vector<float> Bell(float hz, float seconds, float velocity) {
    // A struck metal bar: a few inharmonic modes, each ringing down on its own, the high ones first.
    struct Mode {
        float ratio;
        float level;
        // A factor on the bell's decay time `tau`, so a mode with 0.3 fades in 0.3 of the time.
        float decay;
    };
    static constexpr Mode MODES[] = {
        {1.0f, 1.0f, 1.0f}, {2.76f, 0.45f, 0.55f}, {5.4f, 0.22f, 0.3f}, {8.93f, 0.1f, 0.18f}};
    // Small bells ring shorter the higher they are.
    float tau = std::clamp(0.32f * std::sqrt(880.0f / hz), 0.12f, 0.4f);
    // Notes beyond 0.3 s do not lengthen the buffer. At 880 Hz `tau` is 0.32, giving about 1.13 s;
    // the lowest mode has then dropped to about 3%, which the closing fade removes. It starts at
    // zero because the modes are added into it.
    std::vector<float> out(static_cast<std::size_t>(Samples(std::min(seconds, 0.3f) + 2.6f * tau)), 0.0f);
    for (const Mode& mode : MODES) {
        float f = hz * mode.ratio;
        // Modes near or above half the sample rate would fold back as false tones. Leaving the
        // loop is right as long as MODES stays in rising order of ratio.
        if (f > SAMPLE_RATE * 0.45f) {
            break;
        }
        // A decaying sine by recursion: each sample from the two before, no sine to evaluate.
        float w = 2.0f * synth::PI * f / SAMPLE_RATE;
        // The factor per sample that brings the mode down to 1/e after tau * decay seconds.
        float r = std::exp(-1.0f / (tau * mode.decay * SAMPLE_RATE));
        float a1 = 2.0f * r * std::cos(w);
        float a2 = -r * r;
        // Harder strikes bring out the upper modes.
        float level = mode.level * (mode.ratio > 1.0f ? 0.5f + 0.5f * velocity : 1.0f);
        float previous = 0.0f;
        // Starting from 0 and sin(w) makes the recursion yield sin(n * w) shrinking by `r` at each
        // step.
        float current = std::sin(w) * level;
        for (float& sample : out) {
            sample += previous;
            float next = a1 * current + a2 * previous;
            previous = current;
            current = next;
        }
    }
    // A very short attack softens the strike; the last 50 ms fade to silence.
    const std::size_t attack = static_cast<std::size_t>(Samples(0.0015f));
    // Capped at the buffer's length so that the backward index below cannot run past the start.
    const std::size_t fade = std::min(out.size(), static_cast<std::size_t>(Samples(0.05f)));
    for (std::size_t i = 0; i < attack && i < out.size(); ++i) {
        out[i] *= static_cast<float>(i) / static_cast<float>(attack);
    }
    for (std::size_t i = 0; i < fade; ++i) {
        out[out.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
    }
    for (float& sample : out) {
        // At velocity 1 the mode levels add up to at most 1.77, so 0.6 brings the highest possible
        // peak to about 1.06.
        sample *= 0.6f * velocity;
    }
    return out;
}

} // namespace instruments
