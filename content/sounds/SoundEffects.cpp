/*
 * Builds the game's short sounds as mono sample buffers, each function returning a new one. Most
 * start from silence of a set length and fill it in one of two ways: sample by sample from
 * oscillators, noise and filters shaped by an envelope, or by mixing in whole notes from the
 * instruments at chosen times. Some do both. Oscillators and filters carry their state from sample
 * to sample, so they are declared outside the sample loops and called once per sample in order.
 * Several sounds end with a fade that brings the tail to zero at the buffer's end.
 */
#include "content/sounds/SoundEffects.h"
#include "content/sounds/Instruments.h"
#include "content/sounds/Synth.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace effects {

using synth::Adsr;
using synth::Filter;
using synth::MidiToHz;
using synth::MixInto;
using synth::Noise;
using synth::Oscillator;
using synth::Pluck;
using synth::SAMPLE_RATE;
using synth::Samples;

namespace {

constexpr float DT = 1.0f / SAMPLE_RATE;
// Moving filters are retuned once every 16 samples rather than at each one. Index 0 is a multiple
// too, so a filter declared without settings is tuned before its first sample.
constexpr int FILTER_STRIDE = 16;

std::vector<float> Silence(float seconds) {
    return std::vector<float>(static_cast<std::size_t>(Samples(seconds)), 0.0f);
}

// Worked out from the index instead of adding DT over and over, so rounding errors do not build
// up.
float TimeAt(std::size_t i) {
    return static_cast<float>(i) * DT;
}

// A smooth rise and fall over the whole span, zero at both ends.
float Swell(float t, float length, float peakAt) {
    if (t <= 0.0f || t >= length) {
        return 0.0f;
    }
    float x = t < peakAt ? t / peakAt : 1.0f - (t - peakAt) / (length - peakAt);
    // Smoothstep eases both ends, so the slope is flat at the start, the peak and the end. With a
    // length of 0.32 and the peak at 0.05, x is 0.5 at both 0.025 s and 0.185 s, and so is the
    // result.
    return x * x * (3.0f - 2.0f * x);
}

} // namespace

std::vector<float> Jump() {
    const float length = 0.24f;
    std::vector<float> out = Silence(length);
    Oscillator body;
    Oscillator edge;
    Oscillator wobble;
    Filter soft(2600.0f, 0.8f);
    for (std::size_t i = 0; i < out.size(); ++i) {
        float t = TimeAt(i);
        // Up from a low boing to a high one, fastest at the start, with a rubbery wobble.
        float rise = 1.0f - std::exp(-t / 0.06f);
        // The pitch runs from 210 Hz to about 624 Hz by the end, most of it in the first 0.06 s or
        // so, while the wobble moves it by 3% either way, 28 times a second.
        float hz = 210.0f * std::exp2(1.6f * rise) * (1.0f + 0.03f * wobble.Sine(28.0f));
        float v = 0.7f * body.Triangle(hz) + 0.15f * edge.Square(hz, 0.5f);
        float env = Adsr(t, 0.004f, 0.06f, 0.6f, 0.12f, length - 0.12f);
        out[i] = soft.Low(v) * env;
    }
    return out;
}

std::vector<float> GoalScored() {
    std::vector<float> out = Silence(1.1f);
    // The net: noise sweeping down through a band, like a ball dropping through.
    Noise noise(0x60A1);
    Filter band;
    for (std::size_t i = 0; i < static_cast<std::size_t>(Samples(0.32f)); ++i) {
        float t = TimeAt(i);
        if (i % FILTER_STRIDE == 0) {
            // The band falls from 4900 Hz at the start to about 1410 Hz at 0.32 s; the added 700
            // Hz is the floor it sinks toward.
            band.Set(4200.0f * std::exp(-t / 0.18f) + 700.0f, 1.4f);
        }
        out[i] += band.Band(noise.Next()) * Swell(t, 0.32f, 0.05f) * 0.9f;
    }
    // The chime: C E G C climbing, each ringing on.
    const std::array<float, 4> notes = {84.0f, 88.0f, 91.0f, 96.0f};
    for (std::size_t n = 0; n < notes.size(); ++n) {
        // The bells start at 0.05, 0.115, 0.18 and 0.245 s, the top one loudest.
        std::vector<float> bell = instruments::Bell(MidiToHz(notes[n]), 0.2f, n == 3 ? 1.0f : 0.75f);
        MixInto(out, bell, Samples(0.05f + 0.065f * static_cast<float>(n)), 0.5f);
    }
    return out;
}

std::vector<float> Bark(int variant) {
    struct Shape {
        float length;
        float pitch;
        float formant;
    };
    // Each row is length, pitch and formant. The pitch and the formant move the same way, so the
    // short bark is higher in both and the long one lower.
    static constexpr std::array<Shape, 3> SHAPES = {
        {{0.2f, 1.0f, 1.0f}, {0.15f, 1.25f, 1.15f}, {0.26f, 0.82f, 0.9f}}};
    // A variant out of range takes the nearest shape: -1 gives the first, 7 the last.
    const Shape& shape = SHAPES[static_cast<std::size_t>(std::clamp(variant, 0, 2))];
    std::vector<float> out = Silence(shape.length + 0.03f);
    Oscillator voice;
    Noise breath(0xBA4C + static_cast<std::uint32_t>(variant));
    Filter mouth;
    Filter throat;
    for (std::size_t i = 0; i < out.size(); ++i) {
        float t = TimeAt(i);
        // The buffer runs 0.03 s past the bark; the cap holds the pitch and mouth at their final
        // values there.
        float x = std::min(t / shape.length, 1.0f);
        // "Wuh-OF": the voice jumps up and falls away, the mouth opens then closes.
        float contour = x < 0.25f ? 0.75f + x : 1.0f - 0.45f * (x - 0.25f);
        // For the first shape the voice goes from 247.5 Hz up to 330 Hz a quarter of the way in,
        // then down to about 219 Hz. The two pieces of the contour meet at 1.0, so the pitch has
        // no jump.
        float hz = 330.0f * shape.pitch * contour;
        if (i % FILTER_STRIDE == 0) {
            float open = std::sin(std::min(x, 1.0f) * synth::PI);
            // The sine takes the mouth from 600 Hz to 1500 Hz and back before the formant scales
            // it, while the throat stays put. Both bands filter the same source side by side and
            // are added.
            mouth.Set((600.0f + 900.0f * open) * shape.formant, 3.0f);
            throat.Set(1900.0f * shape.formant, 4.0f);
        }
        float source = voice.Saw(hz) + 0.35f * breath.Next();
        float v = mouth.Band(source) + 0.45f * throat.Band(source);
        float env = Adsr(t, 0.008f, 0.05f, 0.7f, shape.length * 0.55f, shape.length * 0.45f);
        out[i] = v * env;
    }
    return out;
}

std::vector<float> RoundWon() {
    std::vector<float> out = Silence(1.6f);
    // G C E G, then a high C held with a shake, over a bright chord.
    const float step = 0.1f;
    const std::array<float, 4> run = {67.0f, 72.0f, 76.0f, 79.0f};
    for (std::size_t n = 0; n < run.size(); ++n) {
        // Held for 0.08 s of each 0.1 s step, so the notes stay apart. Raised by 12, the run is
        // 79, 84, 88, 91 and leads up to the 96 that follows at 0.4 s.
        MixInto(out, instruments::SquareLead(MidiToHz(run[n] + 12.0f), step * 0.8f, 0.9f),
                Samples(step * static_cast<float>(n)), 0.5f);
    }
    MixInto(out, instruments::SquareLead(MidiToHz(96.0f), 0.75f, 1.0f), Samples(step * 4.0f), 0.55f);
    for (float tone : {72.0f, 76.0f, 79.0f}) {
        MixInto(out, instruments::Brass(MidiToHz(tone), 0.7f, 0.8f), Samples(step * 4.0f), 0.3f);
    }
    for (float tone : {84.0f, 91.0f}) {
        MixInto(out, instruments::Bell(MidiToHz(tone), 0.2f, 0.8f), Samples(step * 4.0f), 0.3f);
    }
    return out;
}

std::vector<float> RoundLost() {
    const std::array<float, 4> notes = {67.0f, 66.0f, 65.0f, 64.0f};
    const std::array<float, 4> lengths = {0.34f, 0.34f, 0.34f, 0.9f};
    std::vector<float> out = Silence(2.1f);
    // The horn and the mute are shared by all four notes, so the wave and the filter run on across
    // the joins instead of starting afresh. The notes take 1.92 s of the 2.1 s buffer.
    Oscillator horn;
    Oscillator shake;
    Filter mute;
    std::size_t at = 0;
    for (std::size_t n = 0; n < notes.size(); ++n) {
        std::size_t count = static_cast<std::size_t>(Samples(lengths[n]));
        float hz = MidiToHz(notes[n] - 12.0f);
        for (std::size_t i = 0; i < count && at + i < out.size(); ++i) {
            float t = TimeAt(i);
            // Each note sags a little in pitch; the last one wobbles as it gives up.
            float sag = 1.0f - 0.012f * std::min(t / lengths[n], 1.0f);
            // The shake grows to its full 2.5% over 0.3 s, so the last note starts steady like the
            // others.
            float wobble = n == 3 ? 1.0f + 0.025f * std::min(t / 0.3f, 1.0f) * shake.Sine(6.0f) : 1.0f;
            float env = Adsr(t, 0.03f, 0.2f, 0.7f, 0.12f, lengths[n] - 0.13f);
            if (i % FILTER_STRIDE == 0) {
                // A plunger mute opening and closing: "wah".
                mute.Set(350.0f + 1300.0f * std::sin(std::min(t / lengths[n], 1.0f) * synth::PI), 2.2f);
            }
            out[at + i] += mute.Low(horn.Saw(hz * sag * wobble)) * env;
        }
        at += count;
    }
    return out;
}

std::vector<float> Go() {
    std::vector<float> out = Silence(0.6f);
    // A quick pickup into a loud, bright major chord.
    MixInto(out, instruments::SquareLead(MidiToHz(81.0f), 0.05f, 0.8f), 0, 0.4f);
    // An A major chord, 81, 85 and 88, entering 0.06 s after the pickup on its own root.
    for (float tone : {81.0f, 85.0f, 88.0f}) {
        MixInto(out, instruments::Brass(MidiToHz(tone), 0.3f, 1.0f), Samples(0.06f), 0.35f);
    }
    MixInto(out, instruments::SquareLead(MidiToHz(93.0f), 0.3f, 0.9f), Samples(0.06f), 0.3f);
    MixInto(out, instruments::Bell(MidiToHz(93.0f), 0.1f, 0.8f), Samples(0.06f), 0.3f);
    // Sets the exact length whatever the mixing left, so that the fade reaches zero at the end:
    // full until 0.45 s, half at 0.525 s.
    out.resize(static_cast<std::size_t>(Samples(0.6f)));
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i] *= std::clamp((0.6f - TimeAt(i)) / 0.15f, 0.0f, 1.0f);
    }
    return out;
}

std::vector<float> DiamondCollected() {
    std::vector<float> out = Silence(0.55f);
    MixInto(out, instruments::Bell(MidiToHz(95.0f), 0.05f, 0.8f), 0, 0.6f);
    // Five semitones above the first bell and 0.07 s later. The two quiet bells below repeat the
    // pair an octave up, at 107 and 112.
    MixInto(out, instruments::Bell(MidiToHz(100.0f), 0.1f, 1.0f), Samples(0.07f), 0.6f);
    // A sprinkle of tiny, quiet bells on top.
    MixInto(out, instruments::Bell(MidiToHz(107.0f), 0.02f, 0.5f), Samples(0.12f), 0.2f);
    MixInto(out, instruments::Bell(MidiToHz(112.0f), 0.02f, 0.5f), Samples(0.16f), 0.15f);
    out.resize(static_cast<std::size_t>(Samples(0.55f)));
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i] *= std::clamp((0.55f - TimeAt(i)) / 0.2f, 0.0f, 1.0f);
    }
    return out;
}

std::vector<float> DiamondScreenReward() {
    std::vector<float> out = Silence(0.95f);
    // E G A B D E up the pentatonic scale, faster and faster, each coin with a metallic "ching".
    const std::array<float, 7> notes = {88.0f, 91.0f, 93.0f, 95.0f, 98.0f, 100.0f, 103.0f};
    float at = 0.0f;
    for (std::size_t n = 0; n < notes.size(); ++n) {
        MixInto(out, instruments::Bell(MidiToHz(notes[n]), 0.05f, 0.7f + 0.04f * static_cast<float>(n)),
                Samples(at), 0.4f);
        // The gaps shrink from 0.055 s by 0.004 s each time, so the bells start at 0, 0.055,
        // 0.106, 0.153, 0.196, 0.235 and 0.27 s, while their velocity climbs from 0.7 to 0.94.
        at += 0.055f - 0.004f * static_cast<float>(n);
    }
    Oscillator ching;
    for (std::size_t i = 0; i < static_cast<std::size_t>(Samples(0.4f)); ++i) {
        float t = TimeAt(i);
        // One ching for the whole run, timed from 0.3 s, just after the last bell starts. At 1.41
        // times the top note it is no whole multiple of it, which makes it sound metallic.
        out[i] += ching.Triangle(MidiToHz(103.0f) * 1.41f) * Pluck(t - 0.3f, 0.002f, 0.03f) * 0.08f;
    }
    out.resize(static_cast<std::size_t>(Samples(0.95f)));
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i] *= std::clamp((0.95f - TimeAt(i)) / 0.3f, 0.0f, 1.0f);
    }
    return out;
}

std::vector<float> TrophyTrumpet() {
    std::vector<float> out = Silence(1.8f);
    // Ta-ta-ta-taaa on C, and the top note a fifth up; a third above for the harmony.
    struct Call {
        float at;
        float length;
        float note;
    };
    // Each row is start, length and note. The last call is held until 1.35 s, which leaves 0.45 s
    // of the buffer for its release.
    const std::array<Call, 4> calls = {
        {{0.0f, 0.1f, 72.0f}, {0.15f, 0.1f, 72.0f}, {0.3f, 0.1f, 72.0f}, {0.45f, 0.9f, 79.0f}}};
    for (const Call& c : calls) {
        float velocity = c.length > 0.5f ? 1.0f : 0.85f;
        MixInto(out, instruments::Brass(MidiToHz(c.note), c.length, velocity), Samples(c.at), 0.5f);
        MixInto(out, instruments::Brass(MidiToHz(c.note + 4.0f), c.length, velocity), Samples(c.at), 0.35f);
        MixInto(out, instruments::Brass(MidiToHz(c.note - 12.0f), c.length, velocity), Samples(c.at), 0.3f);
    }
    return out;
}

std::vector<float> TrophyCheer() {
    const float length = 2.3f;
    std::vector<float> out = Silence(length);
    Noise noise(0xC4EE);
    // The crowd's roar: noise in the voice band, swelling and dying away.
    Filter crowd(900.0f, 0.6f);
    Filter bright(2500.0f, 0.9f);
    for (std::size_t i = 0; i < out.size(); ++i) {
        float t = TimeAt(i);
        float n = noise.Next();
        out[i] += (0.6f * crowd.Band(n) + 0.25f * bright.Band(n)) * Swell(t, length, 0.35f);
    }
    // Clapping: many short bursts at random moments.
    Noise hands(0x4A2D);
    Filter clap(1800.0f, 1.2f);
    std::vector<float> bursts(out.size(), 0.0f);
    for (std::size_t i = 0; i < out.size(); ++i) {
        float t = TimeAt(i);
        // The threshold follows the swell, so claps are rare at both ends and thickest around 0.4
        // s. Strength and burst noise draw from the same source as the timing, so a change to the
        // span or to the number of draws also moves all later claps.
        if (hands.Uniform() < 0.004f * Swell(t, length, 0.4f)) {
            std::size_t span = static_cast<std::size_t>(Samples(0.012f));
            float strength = 0.5f + 0.5f * hands.Uniform();
            for (std::size_t k = 0; k < span && i + k < out.size(); ++k) {
                bursts[i + k] += strength * std::exp(-TimeAt(k) / 0.003f) * hands.Next();
            }
        }
    }
    for (std::size_t i = 0; i < out.size(); ++i) {
        // The bursts were summed first, so a single filter colours them all, overlapping ones
        // included.
        out[i] += clap.Band(bursts[i]) * 0.9f;
    }
    // A few voices going "whoo!", each sliding up.
    Noise people(0x700);
    for (int voice = 0; voice < 7; ++voice) {
        float start = 0.05f + 0.9f * people.Uniform();
        float span = 0.35f + 0.3f * people.Uniform();
        float base = 380.0f + 320.0f * people.Uniform();
        Oscillator throat;
        Filter vowel(900.0f, 2.5f);
        std::size_t first = static_cast<std::size_t>(Samples(start));
        for (std::size_t i = 0; i < static_cast<std::size_t>(Samples(span)) && first + i < out.size(); ++i) {
            float t = TimeAt(i);
            // The pitch climbs by half, a musical fifth, over the first 60% of the voice and then
            // holds. A base of 400 Hz ends at 600 Hz.
            float hz = base * (1.0f + 0.5f * std::min(t / (span * 0.6f), 1.0f));
            out[first + i] += vowel.Band(throat.Saw(hz)) * Swell(t, span, span * 0.3f) * 0.35f;
        }
    }
    return out;
}

std::vector<float> HitX() {
    std::vector<float> out = Silence(0.4f);
    Oscillator thump;
    Noise noise(0x417);
    Filter crack(1400.0f, 0.9f);
    for (std::size_t i = 0; i < out.size(); ++i) {
        float t = TimeAt(i);
        // The thump drops from 162 Hz toward 52 Hz and is near 92 Hz after 0.04 s. It dies away
        // more slowly than the snap, 0.08 against 0.025, so the crack marks the start and the low
        // body is left.
        float hz = 52.0f + 110.0f * std::exp(-t / 0.04f);
        float body = thump.Sine(hz) * Pluck(t, 0.001f, 0.08f);
        float snap = crack.Band(noise.Next()) * Pluck(t, 0.0005f, 0.025f) * 1.4f;
        out[i] = body + snap;
    }
    return out;
}

std::vector<float> ButtonClick() {
    std::vector<float> out = Silence(0.07f);
    Oscillator wood;
    Oscillator overtone;
    for (std::size_t i = 0; i < out.size(); ++i) {
        float t = TimeAt(i);
        // A wooden tock: the pitch drops a touch as it is struck.
        float hz = 900.0f * (1.0f + 0.25f * std::exp(-t / 0.004f));
        // The overtone is no whole multiple of the pitch, as in struck wood, and has its own
        // quicker decay, so it colours only the strike. The pitch itself falls from 1125 Hz to 900
        // Hz.
        float v = wood.Sine(hz) + 0.35f * overtone.Sine(hz * 2.76f) * std::exp(-t / 0.006f);
        out[i] = v * Pluck(t, 0.0008f, 0.013f);
    }
    return out;
}

std::vector<float> MenuSlide() {
    const float length = 0.32f;
    std::vector<float> out = Silence(length);
    Noise noise(0x511D);
    Filter band;
    for (std::size_t i = 0; i < out.size(); ++i) {
        float t = TimeAt(i);
        if (i % FILTER_STRIDE == 0) {
            float x = t / length;
            // Raising 2 to a steady power moves the band by equal musical steps in equal times:
            // 500 Hz at the start, about 1275 Hz halfway and nearly 3250 Hz at the end.
            band.Set(500.0f * std::exp2(2.7f * x), 1.6f);
        }
        out[i] = band.Band(noise.Next()) * Swell(t, length, length * 0.45f);
    }
    return out;
}

} // namespace effects
