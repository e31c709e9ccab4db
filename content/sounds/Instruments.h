#pragma once

#include <vector>

// The voices the music and the effects share. Each renders one note, mono, from its start to the end of
// its release: `hz` its pitch, `seconds` how long it is held, `velocity` 0..1.
namespace instruments {

std::vector<float> Kick(float velocity);
std::vector<float> Clap(float velocity);
std::vector<float> Snare(float velocity);
std::vector<float> HiHat(float velocity);
/// A round, plucked bass.
std::vector<float> PluckBass(float hz, float seconds, float velocity);
/// A buzzing saw bass for driving lines.
std::vector<float> SawBass(float hz, float seconds, float velocity);
/// A plucked string, like a small guitar.
std::vector<float> StringPluck(float hz, float seconds, float velocity);
/// A bright brass section note that swells open.
std::vector<float> Brass(float hz, float seconds, float velocity);
/// A hollow square lead with a late vibrato.
std::vector<float> SquareLead(float hz, float seconds, float velocity);
/// A soft, whistling lead.
std::vector<float> Whistle(float hz, float seconds, float velocity);
/// A small glockenspiel bell that rings on after the note.
std::vector<float> Bell(float hz, float seconds, float velocity);

} // namespace instruments
