#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class AudioClip;
}

/// A small step sequencer for the game's music: instruments that render single notes, patterns of notes
/// written as text on a grid of sixteenth notes, one chord per bar, and a stereo mix that loops without a
/// seam (whatever rings past the end is heard again at the start).
///
/// A pattern is a list of tokens, one per step, separated by spaces:
///   .        rest                     -        hold the note before
///   x  o     a hit, loud or soft      c        the bar's chord
///   C4 F#5 Bb3                        a note by name
///   +7 -5    semitones from the bar's root     1 2 3    a tone of the bar's chord; ' raises it an octave
/// A pattern shorter than the bars it covers repeats.
class Sequencer {
public:
    struct Settings {
        std::string name;
        float bpm = 120.0f;
        int bars = 16;
        /// Delays every second sixteenth by this share of a step, for a bouncing feel.
        float swing = 0.0f;
        /// The echo: repeats `echoSteps` apart, each `echoFeedback` as loud as the one before.
        int echoSteps = 3;
        float echoFeedback = 0.35f;
    };
    struct Chord {
        /// The bass note, as a MIDI note.
        int root = 48;
        std::vector<int> tones;
    };
    /// Renders one note from its start, its release included: frequency, held seconds, velocity 0..1.
    using Instrument = std::function<std::vector<float>(float hz, float seconds, float velocity)>;
    struct InstrumentSettings {
        float gain = 1.0f;
        /// -1 left to 1 right.
        float pan = 0.0f;
        /// How much of the instrument goes to the song's echo, 0 for none.
        float echo = 0.0f;
    };

    explicit Sequencer(Settings settings);

    int AddInstrument(Instrument instrument, const InstrumentSettings& settings);
    /// One chord per bar from the first, repeating when there are fewer chords than bars.
    void SetChords(std::vector<Chord> chords);
    /// Lays the pattern over `barCount` bars from `firstBar`, raised by `transpose` semitones. False (and an
    /// error in the log) when a token is not understood; such a token is a rest.
    bool AddPattern(int instrument, int firstBar, int barCount, std::string_view pattern, int transpose = 0);

    int samplesPerStep() const { return stepSamples; }
    int totalSamples() const { return stepSamples * stepCount; }

    /// The stereo mix, scaled to `targetLoudness` RMS without its peak passing `peakLimit`.
    std::shared_ptr<engine::AudioClip> Render(float targetLoudness, float peakLimit) const;

private:
    struct Note {
        int instrument;
        int step;
        int length;
        int midi;
        float velocity;
    };

    const Chord& ChordAt(int step) const;

    Settings settings;
    int stepSamples = 0;
    int stepCount = 0;
    std::vector<Instrument> instruments;
    std::vector<InstrumentSettings> instrumentSettings;
    std::vector<Chord> chords;
    std::vector<Note> notes;
};
