/*
 * Composes two sixteen-bar loops as text and hands them to a Sequencer to be laid out and mixed.
 * Both functions take the same path: settings fix the tempo and echo, chords give one harmony per
 * bar, instruments are registered for their indices, patterns place the notes, and Render returns
 * the finished clip. The chords have to be set before the patterns, because a pattern turns its
 * chord-relative steps into fixed pitches as it is added. No result is kept, so a second call
 * composes and renders the loop again.
 */
#include "content/sounds/Music.h"
#include "content/sounds/Instruments.h"
#include "content/sounds/Sequencer.h"

namespace music {

namespace {

// Both tracks sit at the same loudness, below the effects, with room under full scale.
constexpr float MUSIC_LOUDNESS = 0.16f;
// Render takes the smaller of the gains that the loudness and this peak ask for, so a track with
// tall peaks ends up quieter than MUSIC_LOUDNESS rather than above this limit.
constexpr float MUSIC_PEAK = 0.89f;

// Fits a hit that takes a velocity alone to the three-argument Instrument the sequencer calls.
// Pitch and held time are dropped, so a "-" after a drum step would not lengthen its sound.
Sequencer::Instrument Drum(std::vector<float> (*hit)(float)) {
    return [hit](float, float, float velocity) { return hit(velocity); };
}

} // namespace

std::shared_ptr<engine::AudioClip> MainMenu() {
    Sequencer song({.name = "MainMenu",
                    .bpm = 112.0f,
                    .bars = 16,
                    .swing = 0.16f,
                    .echoSteps = 3,
                    .echoFeedback = 0.32f});
    // C Am F G twice, then a turn through F G Em Am Dm G C G that leads home.
    song.SetChords({{48, {60, 64, 67}},
                    {45, {57, 60, 64}},
                    {41, {57, 60, 65}},
                    {43, {55, 59, 62}},
                    {48, {60, 64, 67}},
                    {45, {57, 60, 64}},
                    {41, {57, 60, 65}},
                    {43, {55, 59, 62}},
                    {41, {57, 60, 65}},
                    {43, {55, 59, 62}},
                    {40, {55, 59, 64}},
                    {45, {57, 60, 64}},
                    {38, {57, 62, 65}},
                    {43, {55, 59, 62}},
                    {48, {60, 64, 67}},
                    {43, {55, 59, 62}}});

    int kick = song.AddInstrument(Drum(instruments::Kick), {.gain = 0.9f});
    int clap = song.AddInstrument(Drum(instruments::Clap), {.gain = 0.45f, .pan = 0.1f});
    int hat = song.AddInstrument(Drum(instruments::HiHat), {.gain = 0.35f, .pan = -0.3f});
    int bass = song.AddInstrument(instruments::PluckBass, {.gain = 0.75f});
    int strum = song.AddInstrument(instruments::StringPluck, {.gain = 0.5f, .pan = 0.35f});
    int lead = song.AddInstrument(instruments::Whistle, {.gain = 0.42f, .pan = -0.1f, .echo = 0.9f});
    int bell = song.AddInstrument(instruments::Bell, {.gain = 0.2f, .pan = -0.45f, .echo = 1.0f});

    song.AddPattern(kick, 0, 15, "x . . . . . . . x . . x . . . .");
    // The last bar has its own fill, which is why the main beat covers only 15 bars: patterns laid
    // over the same bars add up, they do not replace one another.
    song.AddPattern(kick, 15, 1, "x . . . . . . . x . x . x . x x");
    song.AddPattern(clap, 0, 16, ". . . . x . . . . . . . x . . .");
    song.AddPattern(hat, 0, 16, "o . x . o . x o o . x . o . x .");
    // Steps count semitones from the bar's root, so one line follows all the chords: the first bar
    // (root 48) plays 48, 60 and 55, the third (root 41) plays 41, 53 and 48.
    song.AddPattern(bass, 0, 16, "+0 - . +12 . . +0 . +7 - . +12 . +7 +0 .");
    song.AddPattern(strum, 0, 16, ". . c - . . c - . . c - . . c .");

    // The tune over the first eight bars, played twice with a different ending the second time.
    const char* verse = "E5 - G5 - C6 - - - B5 - G5 - E5 - - . "
                        "A5 - - - G5 - E5 - C5 - - - . . . . "
                        "F5 - A5 - C6 - - - A5 - F5 - A5 - - . "
                        "G5 - - - F5 - D5 - B4 - - - D5 - . . "
                        "E5 - G5 - C6 - - - D6 - C6 - G5 - - . "
                        "A5 - - - C6 - A5 - E5 - - - G5 - . . "
                        "F5 - - - A5 - G5 - F5 - E5 - D5 - - . "
                        "D5 - - - - - B4 - D5 - G5 - - - . . ";
    // The verse is eight rows of 16 tokens, one row per bar. The space that ends each row matters:
    // the literals join into one string, and without it "." and "A5" would fuse into ".A5", which
    // is not understood. Transposing by -12 sounds the written E5 (76) as 64.
    song.AddPattern(lead, 0, 8, verse, -12);
    const char* turn = "C6 - - - - - A5 - F5 - - - A5 - C6 - "
                       "D6 - - - B5 - - - G5 - - - . . . . "
                       "B5 - - - G5 - - - E5 - - - G5 - B5 - "
                       "C6 - - - - - - - A5 - - - . . . . "
                       "A5 - - - F5 - - - D5 - - - F5 - A5 - "
                       "B5 - - - D6 - - - G5 - - - B5 - - . "
                       "C6 - - - G5 - E5 - G5 - - - E5 - D5 - "
                       "D5 - - - - - - - . . . . . . . . ";
    song.AddPattern(lead, 8, 8, turn, -12);
    // Notes fall three steps apart, the same distance as the echo. Over the first of these bars,
    // with tones 57, 60 and 65, 1'' is 57 + 24 = 81 and 3' is 65 + 12 = 77.
    song.AddPattern(bell, 8, 8, "1'' . . 3' . . 2'' . . 3' . . 1'' . . .");

    return song.Render(MUSIC_LOUDNESS, MUSIC_PEAK);
}

std::shared_ptr<engine::AudioClip> Gameplay() {
    // Swing is left at its default of 0, so the sixteenths are even here. At 140 bpm a step lasts
    // about 0.107 s and the 256 steps about 27 s.
    Sequencer song({.name = "Gameplay", .bpm = 140.0f, .bars = 16, .echoSteps = 3, .echoFeedback = 0.3f});
    // A minor: Am F C G twice, then F G Em Am and F G Am E, whose E pulls back to the top.
    song.SetChords({{45, {57, 60, 64}},
                    {41, {57, 60, 65}},
                    {48, {55, 60, 64}},
                    {43, {55, 59, 62}},
                    {45, {57, 60, 64}},
                    {41, {57, 60, 65}},
                    {48, {55, 60, 64}},
                    {43, {55, 59, 62}},
                    {41, {57, 60, 65}},
                    {43, {55, 59, 62}},
                    {40, {55, 59, 64}},
                    {45, {57, 60, 64}},
                    {41, {57, 60, 65}},
                    {43, {55, 59, 62}},
                    {45, {57, 60, 64}},
                    {40, {56, 59, 64}}});

    int kick = song.AddInstrument(Drum(instruments::Kick), {.gain = 1.0f});
    int snare = song.AddInstrument(Drum(instruments::Snare), {.gain = 0.55f, .pan = 0.05f});
    int hat = song.AddInstrument(Drum(instruments::HiHat), {.gain = 0.32f, .pan = 0.3f});
    int bass = song.AddInstrument(instruments::SawBass, {.gain = 0.55f});
    int stab = song.AddInstrument(instruments::Brass, {.gain = 0.28f, .pan = -0.3f});
    int lead = song.AddInstrument(instruments::SquareLead, {.gain = 0.3f, .pan = 0.15f, .echo = 0.8f});
    int arp = song.AddInstrument(instruments::StringPluck, {.gain = 0.32f, .pan = -0.5f});

    song.AddPattern(kick, 0, 16, "x . . . x . . . x . . . x . . .");
    song.AddPattern(snare, 0, 15, ". . . . x . . . . . . . x . . .");
    song.AddPattern(snare, 15, 1, ". . . . x . . . . . x . x x o x");
    song.AddPattern(hat, 0, 16, "o o x o o o x o o o x o o o x o");
    song.AddPattern(bass, 0, 16, "+0 . +12 . +0 . +12 . +0 . +12 . +0 . +12 .");
    song.AddPattern(stab, 0, 8, "c - . c - . c - . . c - . . . .");
    song.AddPattern(stab, 8, 8, "c - - - . . . . c - . c - . . .");

    const char* hook = "A5 - . A5 C6 - A5 - E6 - - - D6 - C6 - "
                       "C6 - - - A5 - - - F5 - A5 - C6 - - . "
                       "G5 - . G5 C6 - G5 - E6 - - - D6 - C6 - "
                       "B5 - - - D6 - - - G6 - - - . . . . "
                       "A5 - . A5 C6 - A5 - E6 - - - D6 - C6 - "
                       "C6 - - - A5 - - - F5 - A5 - C6 - - . "
                       "G5 - . G5 C6 - G5 - E6 - - - D6 - C6 - "
                       "B5 - D6 - G6 - D6 - B5 - G5 - B5 - D6 - ";
    song.AddPattern(lead, 0, 8, hook, -12);
    const char* bridge = "A5 - - - C6 - - - F6 - - - E6 - C6 - "
                         "D6 - - - B5 - - - G5 - - - B5 - D6 - "
                         "E6 - - - B5 - - - G5 - B5 - E6 - G6 - "
                         "A6 - - - - - - - E6 - - - C6 - A5 - "
                         "C6 - A5 - C6 - F6 - E6 - C6 - A5 - C6 - "
                         "D6 - B5 - D6 - G6 - F6 - D6 - B5 - D6 - "
                         "E6 - - - C6 - A5 - C6 - E6 - A6 - - - "
                         "G#6 - - - E6 - - - B5 - - - G#5 - B5 - ";
    song.AddPattern(lead, 8, 8, bridge, -12);
    // The figures pick tones of the bar's chord, so the arpeggio changes with the harmony. Over
    // 57, 60, 65 and raised by 12, it opens 69, 72, 77, 81.
    song.AddPattern(arp, 8, 8, "1 2 3 1' 2 3 1' 2' 1 2 3 1' 2' 1' 3 2", 12);

    return song.Render(MUSIC_LOUDNESS, MUSIC_PEAK);
}

} // namespace music
