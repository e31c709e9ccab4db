/*
 * Turns text patterns into a list of notes and mixes that list into a stereo loop. The constructor
 * fixes the grid; AddPattern looks up the instrument index and the bar's chord and stores notes
 * with final MIDI pitches, so instruments and chords must be in place before the patterns that use
 * them. Render then plays the notes through their instruments into a buffer exactly one loop long,
 * where whatever passes the end is added at the start. Last it lays in the echo, removes the mean,
 * and scales the result to 16 bits.
 */
#include "content/sounds/Sequencer.h"
#include "content/sounds/Synth.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <tuple>

namespace {

using engine::Log;

constexpr int STEPS_PER_BAR = 16;

// Runs of blanks give no empty tokens. The returned views point into `text`, so they are good only
// while the caller's string lives.
std::vector<std::string_view> Tokens(std::string_view text) {
    std::vector<std::string_view> out;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t start = text.find_first_not_of(" \t\n", at);
        if (start == std::string_view::npos) {
            break;
        }
        std::size_t end = text.find_first_of(" \t\n", start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        out.push_back(text.substr(start, end - start));
        at = end;
    }
    return out;
}

// "C4" is MIDI 60; sharps with #, flats with b.
bool ParseNoteName(std::string_view token, int& midi) {
    // Semitones above the C of the same octave. Octave numbers change at C, which is why A and B
    // hold the largest offsets.
    static constexpr int OFFSETS[] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
    if (token.size() < 2 || token[0] < 'A' || token[0] > 'G') {
        return false;
    }
    int note = OFFSETS[token[0] - 'A'];
    std::size_t at = 1;
    if (token[at] == '#') {
        ++note;
        ++at;
    } else if (token[at] == 'b') {
        --note;
        ++at;
    }
    int octave = 0;
    // The check on `end` refuses leftovers such as "C4x", and a name without an octave, such as
    // "C#", fails as an empty number. `midi` is written only on success: F#5 gives (5 + 1) * 12 +
    // 6 = 78.
    auto [end, error] = std::from_chars(token.data() + at, token.data() + token.size(), octave);
    if (error != std::errc() || end != token.data() + token.size()) {
        return false;
    }
    midi = (octave + 1) * 12 + note;
    return true;
}

} // namespace

Sequencer::Sequencer(Settings s) : settings(std::move(s)) {
    float bpm = std::clamp(settings.bpm, 40.0f, 240.0f);
    // A whole number of samples per step keeps the loop exactly on the grid.
    stepSamples = static_cast<int>(std::lround(synth::SAMPLE_RATE * 60.0 / (bpm * 4.0)));
    // At least one bar, since the mix takes positions modulo the loop's length and divides by it.
    stepCount = std::max(1, settings.bars) * STEPS_PER_BAR;
}

// The index returned is the place in both vectors, which must grow together; Render uses it to
// look up the sound and its settings.
int Sequencer::AddInstrument(Instrument instrument, const InstrumentSettings& s) {
    instruments.push_back(std::move(instrument));
    instrumentSettings.push_back(s);
    return static_cast<int>(instruments.size()) - 1;
}

// Notes already laid keep their pitches; new chords affect only patterns added afterwards.
void Sequencer::SetChords(std::vector<Chord> list) {
    chords = std::move(list);
}

const Sequencer::Chord& Sequencer::ChordAt(int step) const {
    static const Chord NONE{48, {48, 52, 55}};
    if (chords.empty()) {
        return NONE;
    }
    return chords[static_cast<std::size_t>(step / STEPS_PER_BAR) % chords.size()];
}

bool Sequencer::AddPattern(int instrument, int firstBar, int barCount, std::string_view pattern,
                           int transpose) {
    if (instrument < 0 || instrument >= static_cast<int>(instruments.size())) {
        Log::Error("sounds: " + settings.name + " has no instrument " + std::to_string(instrument));
        return false;
    }
    std::vector<std::string_view> tokens = Tokens(pattern);
    // An empty pattern must stop here, as the token lookup below takes a remainder by the token
    // count.
    if (tokens.empty()) {
        return true;
    }
    // Only a warning: the pattern is still laid, but its repeats shift against the bars. Twelve
    // tokens would start again at steps 12 and 24.
    if (tokens.size() % STEPS_PER_BAR != 0) {
        Log::Warning("sounds: " + settings.name + ": a pattern of " + std::to_string(tokens.size()) +
                     " steps does not fill whole bars");
    }
    bool understood = true;
    auto reject = [&](std::string_view token) {
        understood = false;
        Log::Error("sounds: " + settings.name + ": the step \"" + std::string(token) +
                   "\" is not understood");
    };
    std::vector<std::size_t> sounding; // notes started by the last token, which "-" extends
    int first = std::max(0, firstBar) * STEPS_PER_BAR;
    // Bars past the end of the song are cut off. Bar 15 for one bar in a 16-bar song covers steps
    // 240 to 255.
    int last = std::min(stepCount, first + barCount * STEPS_PER_BAR);
    for (int step = first; step < last; ++step) {
        std::string_view token = tokens[static_cast<std::size_t>(step - first) % tokens.size()];
        // Tested before the signed offsets, which also begin with "-". Each hold adds a step to
        // all notes of the last token, so "E5 - - ." is one note three steps long and a held chord
        // grows as a whole. After a rest `sounding` is empty and a hold does nothing.
        if (token == "-") {
            for (std::size_t i : sounding) {
                notes[i].length += 1;
            }
            continue;
        }
        sounding.clear();
        if (token == ".") {
            continue;
        }
        auto add = [&](int midi, float velocity) {
            sounding.push_back(notes.size());
            notes.push_back({instrument, step, 1, midi, velocity});
        };
        const Chord& chord = ChordAt(step);
        int midi = 0;
        // Hits get a fixed pitch of 60, untouched by `transpose`.
        if (token == "x" || token == "o") {
            add(60, token == "x" ? 1.0f : 0.55f);
        } else if (token == "c") {
            for (int tone : chord.tones) {
                add(tone + transpose, 0.8f);
            }
        } else if (token[0] == '+' || token[0] == '-') {
            int offset = 0;
            // from_chars accepts a minus sign but no plus, so the plus is skipped. Over root 45,
            // "+12" gives 57.
            const char* begin = token.data() + (token[0] == '+' ? 1 : 0);
            auto [end, error] = std::from_chars(begin, token.data() + token.size(), offset);
            if (error != std::errc() || end != token.data() + token.size()) {
                reject(token);
                continue;
            }
            add(chord.root + offset + transpose, 0.9f);
        } else if (token[0] >= '1' && token[0] <= '9' && !chord.tones.empty()) {
            std::size_t index = static_cast<std::size_t>(token[0] - '1');
            int octaves = static_cast<int>(std::count(token.begin() + 1, token.end(), '\''));
            bool onlyMarks = octaves == static_cast<int>(token.size()) - 1;
            if (!onlyMarks) {
                reject(token);
                continue;
            }
            // Numbers beyond the chord's tones carry on an octave higher: with three tones, "4"
            // has index 3, which is the first tone plus 12.
            int tone =
                chord.tones[index % chord.tones.size()] + 12 * static_cast<int>(index / chord.tones.size());
            add(tone + 12 * octaves + transpose, 0.8f);
        } else if (ParseNoteName(token, midi)) {
            add(midi + transpose, 0.85f);
        } else {
            reject(token);
        }
    }
    return understood;
}

namespace {

// Adds a mono sound into the interleaved stereo loop from frame `at`, wrapping past the end to the start.
void AddWrapped(std::vector<float>& stereo, const std::vector<float>& sound, std::size_t at, float gainLeft,
                float gainRight) {
    // Copies in runs that stop at the end of the loop, going round as often as the sound needs.
    // With 1000 frames, a sound of 300 placed at 900 adds 100 frames there and 200 from frame 0.
    // The loop must not be empty, and `sound` must not share memory with `stereo`.
    const std::size_t frames = stereo.size() / 2;
    std::size_t done = 0;
    std::size_t position = at % frames;
    while (done < sound.size()) {
        std::size_t run = std::min(sound.size() - done, frames - position);
        float* __restrict out = stereo.data() + 2 * position;
        const float* __restrict in = sound.data() + done;
        for (std::size_t i = 0; i < run; ++i) {
            out[2 * i] += in[i] * gainLeft;
            out[2 * i + 1] += in[i] * gainRight;
        }
        done += run;
        position = 0;
    }
}

void AddMono(std::vector<float>& bus, const std::vector<float>& sound, std::size_t at, float gain) {
    const std::size_t frames = bus.size();
    std::size_t done = 0;
    std::size_t position = at % frames;
    while (done < sound.size()) {
        std::size_t run = std::min(sound.size() - done, frames - position);
        float* __restrict out = bus.data() + position;
        const float* __restrict in = sound.data() + done;
        for (std::size_t i = 0; i < run; ++i) {
            out[i] += in[i] * gain;
        }
        done += run;
        position = 0;
    }
}

std::pair<float, float> PanGains(float pan) {
    // Equal-power panning.
    float angle = (std::clamp(pan, -1.0f, 1.0f) + 1.0f) * synth::PI * 0.25f;
    // The squares of the two gains add up to one. Centre gives about 0.707 to each side, and a pan
    // of 0.8 about 0.16 left and 0.99 right.
    return {std::cos(angle), std::sin(angle)};
}

} // namespace

std::shared_ptr<engine::AudioClip> Sequencer::Render(float targetLoudness, float peakLimit) const {
    const auto frames = static_cast<std::size_t>(totalSamples());
    std::vector<float> stereo(frames * 2, 0.0f);
    // What goes to the echo is gathered on its own, then laid back in a few times, bouncing side to side.
    std::vector<float> echoSend;
    const float stepSeconds = static_cast<float>(stepSamples) / synth::SAMPLE_RATE;

    // The same note is rendered once, however often it is played.
    std::map<std::tuple<int, int, int, int>, std::vector<float>> rendered;
    for (const Note& note : notes) {
        // Hundredths make a whole-number key, so 0.85 becomes 85. Gain and pan stay out of the key
        // because they are applied while mixing.
        int velocityKey = static_cast<int>(std::lround(note.velocity * 100.0f));
        auto key = std::make_tuple(note.instrument, note.midi, note.length, velocityKey);
        auto found = rendered.find(key);
        if (found == rendered.end()) {
            std::vector<float> sound = instruments[static_cast<std::size_t>(note.instrument)](
                synth::MidiToHz(static_cast<float>(note.midi)), note.length * stepSeconds, note.velocity);
            found = rendered.emplace(key, std::move(sound)).first;
        }
        const InstrumentSettings& s = instrumentSettings[static_cast<std::size_t>(note.instrument)];
        auto at = static_cast<std::size_t>(note.step) * static_cast<std::size_t>(stepSamples);
        // Swing moves a note's start, not its length or the grid: with 0.16 and a step of 5000
        // samples, odd steps come 800 samples late.
        if (note.step % 2 == 1) {
            at += static_cast<std::size_t>(std::lround(settings.swing * static_cast<float>(stepSamples)));
        }
        auto [gainLeft, gainRight] = PanGains(s.pan);
        AddWrapped(stereo, found->second, at, s.gain * gainLeft, s.gain * gainRight);
        if (s.echo > 0.0f) {
            // Fills with zeros the first time; later calls find the size already right and change
            // nothing.
            echoSend.resize(frames, 0.0f);
            AddMono(echoSend, found->second, at, s.gain * s.echo);
        }
    }
    if (!echoSend.empty() && settings.echoSteps > 0) {
        float level = 1.0f;
        // With three echo steps and a feedback of 0.32 the repeats come 3, 6 and 9 steps late at
        // 0.32, 0.10 and 0.03, right, left, right. They wrap too, so the echo of the last bar
        // carries into the first.
        for (int repeat = 1; repeat <= 3; ++repeat) {
            level *= settings.echoFeedback;
            auto [gainLeft, gainRight] = PanGains(repeat % 2 == 1 ? 0.8f : -0.8f);
            AddWrapped(stereo, echoSend, static_cast<std::size_t>(repeat * settings.echoSteps * stepSamples),
                       level * gainLeft, level * gainRight);
        }
    }

    // One pass for the mean of each side (taken out: it keeps the loop seamless, where a filter would
    // not), the peak and the RMS; one more to scale into 16 bits. Blocks summed in float, four frames at a
    // time, keep the pass quick without losing precision over a long loop.
    double sum[2] = {0.0, 0.0};
    double squares = 0.0;
    float peak = 0.0f;
    // Must stay even, so that every block starts on a left sample.
    constexpr std::size_t BLOCK = 4096;
    for (std::size_t start = 0; start < stereo.size(); start += BLOCK) {
        std::size_t end = std::min(stereo.size(), start + BLOCK);
        float blockSum[2] = {0.0f, 0.0f};
        float blockSquares[2] = {0.0f, 0.0f};
        float blockPeak[2] = {0.0f, 0.0f};
        for (std::size_t i = start; i + 1 < end; i += 2) {
            float l = stereo[i];
            float r = stereo[i + 1];
            blockSum[0] += l;
            blockSum[1] += r;
            blockSquares[0] += l * l;
            blockSquares[1] += r * r;
            blockPeak[0] = std::max(blockPeak[0], std::fabs(l));
            blockPeak[1] = std::max(blockPeak[1], std::fabs(r));
        }
        sum[0] += blockSum[0];
        sum[1] += blockSum[1];
        squares += static_cast<double>(blockSquares[0]) + blockSquares[1];
        peak = std::max({peak, blockPeak[0], blockPeak[1]});
    }
    const float mean[2] = {static_cast<float>(sum[0] / static_cast<double>(frames)),
                           static_cast<float>(sum[1] / static_cast<double>(frames))};
    // The peak once the mean is out is at most this.
    peak += std::max(std::fabs(mean[0]), std::fabs(mean[1]));
    // The mean of the squares less the square of the mean gives the RMS as it will be once the
    // mean is removed. The clamp at zero below catches a tiny negative left by rounding.
    double meanSquares =
        (static_cast<double>(mean[0]) * mean[0] + static_cast<double>(mean[1]) * mean[1]) / 2.0;
    auto rms = static_cast<float>(
        std::sqrt(std::max(0.0, squares / static_cast<double>(stereo.size()) - meanSquares)));
    float gain = 1.0f;
    // Silence keeps a gain of 1 and avoids a division by zero. Otherwise the smaller gain wins:
    // for targets 0.16 and 0.89, an RMS of 0.4 with a peak of 3 gives min(0.4, 0.297), so the peak
    // decides.
    if (rms > 0.0f && peak > 0.0f) {
        gain = std::min(targetLoudness / rms, peakLimit / peak);
    }
    std::vector<std::int16_t> pcm(stereo.size());
    const float scale = gain * 32767.0f;
    for (std::size_t i = 0; i + 1 < stereo.size(); i += 2) {
        float l = (stereo[i] - mean[0]) * scale;
        float r = (stereo[i + 1] - mean[1]) * scale;
        // The cast cuts toward zero, so half a unit is added away from zero to round: 2.7 becomes
        // 3 and -2.7 becomes -3.
        pcm[i] = static_cast<std::int16_t>(l + (l >= 0.0f ? 0.5f : -0.5f));
        pcm[i + 1] = static_cast<std::int16_t>(r + (r >= 0.0f ? 0.5f : -0.5f));
    }
    return engine::AudioClip::Create(settings.name, std::move(pcm), 2, synth::SAMPLE_RATE);
}
