#pragma once

#include <memory>
#include <string>

namespace engine {

class AudioClip;

/// Writes the clip as a 16-bit PCM WAV file. The file appears whole or not at all; false (with an error in
/// the log) when it cannot be written.
bool WriteWav(const AudioClip& clip, const std::string& path);

/// Reads a 16-bit PCM WAV file (plain or extensible format, mono or stereo), or null with an error in the
/// log. A data chunk cut short by a writer that did not finish is read as far as it goes.
std::shared_ptr<AudioClip> ReadWav(const std::string& path);

} // namespace engine
