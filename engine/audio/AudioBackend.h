#pragma once

// Between the sources, the clips and the device; not for game code. No OpenAL type appears here.

namespace engine {
class AudioClip;
class AudioSource;
} // namespace engine

namespace engine::detail {

/// Opens the default device the first time anything plays, and keeps the frame loop driving the clocks.
void EnsureAudio();
void RegisterSource(AudioSource* source);
void UnregisterSource(AudioSource* source);
/// Frees the device's copy of a clip's samples.
void ReleaseClipBuffer(const AudioClip* clip);

/// A voice is the device's side of a source; 0 means none (a silent device, or no voice free).
unsigned CreateVoice();
void DeleteVoice(unsigned voice);
void StartVoice(unsigned voice, const AudioClip& clip, float offset, float gain, float pitch, bool loop);
void StopVoice(unsigned voice);
void PauseVoice(unsigned voice);
void ResumeVoice(unsigned voice);
void SetVoiceGain(unsigned voice, float gain);
void SetVoicePitch(unsigned voice, float pitch);
void SetVoiceLoop(unsigned voice, bool loop);
void SeekVoice(unsigned voice, float offset);

} // namespace engine::detail
