/*
 * Keeps a source's playback state (clip, position, volume, pitch, loop) on the engine side and
 * mirrors it to a device voice, where 0 means no voice. Play, OnEnable and RestoreVoice all begin
 * a voice through StartVoice, which hands over the whole state, so a voice can be dropped and made
 * again without losing the position. Advance moves that position by the time it is given and does
 * not ask the device.
 */
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace engine {

AudioSource::AudioSource() {
    detail::RegisterSource(this);
}

// Position, playing and voice keep their defaults, so the copy does not share the other source's
// voice.
AudioSource::AudioSource(const AudioSource& other)
    : Component(other), currentClip(other.currentClip), gain(other.gain), speed(other.speed),
      looping(other.looping) {
    detail::RegisterSource(this);
}

AudioSource::~AudioSource() {
    DropVoice();
    detail::UnregisterSource(this);
}

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
    Stop();
    // The voice lets go of the old samples so the clip can be freed.
    detail::DeleteVoice(voice);
    voice = 0;
    currentClip = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
    // NaN would pass through std::clamp unchanged, so non-finite values are caught first.
    gain = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    detail::SetVoiceGain(voice, gain);
}

void AudioSource::SetPitch(float pitch) {
    speed = std::isfinite(pitch) ? std::clamp(pitch, MIN_PITCH, MAX_PITCH) : 1.0f;
    detail::SetVoicePitch(voice, speed);
}

void AudioSource::SetLoop(bool loop) {
    looping = loop;
    detail::SetVoiceLoop(voice, looping);
}

void AudioSource::SetTime(float seconds) {
    if (!currentClip || !std::isfinite(seconds)) {
        return;
    }
    double length = currentClip->length();
    // In a 3 s clip, 7.5 wraps to 1.5.
    position = seconds <= 0.0f ? 0.0 : std::fmod(static_cast<double>(seconds), length);
    detail::SeekVoice(voice, static_cast<float>(position));
}

bool AudioSource::isPlaying() const {
    return playing && isActiveAndEnabled();
}

void AudioSource::Play() {
    if (!isActiveAndEnabled()) {
        return;
    }
    if (!currentClip) {
        Log::Warning("audio: " + name() + " has no clip to play");
        return;
    }
    detail::EnsureAudio();
    // Set after EnsureAudio, so if that opens a device, RestoreVoice passes over a source that was
    // idle and leaves it to the StartVoice below.
    playing = true;
    position = 0.0;
    StartVoice();
}

void AudioSource::Stop() {
    playing = false;
    position = 0.0;
    paused = false;
    detail::StopVoice(voice);
}

void AudioSource::OnEnable() {
    if (playing && paused) {
        paused = false;
        if (voice != 0) {
            detail::ResumeVoice(voice);
        } else if (currentClip) {
            // The device changed while this source was paused.
            StartVoice();
        }
    }
}

void AudioSource::OnDisable() {
    // Only a playing source is marked, so OnEnable wakes nothing that was idle.
    if (playing && !paused) {
        paused = true;
        detail::PauseVoice(voice);
    }
}

void AudioSource::OnDestroy() {
    Stop();
    DropVoice();
}

void AudioSource::Advance(double seconds) {
    if (!isPlaying() || !currentClip) {
        return;
    }
    // At pitch 2, half a second of real time moves one second through the clip.
    position += seconds * speed;
    double length = currentClip->length();
    if (position < length) {
        return;
    }
    if (looping) {
        position = std::fmod(position, length);
    } else {
        // The device finishes the clip on its own; cutting it here could clip its last samples.
        playing = false;
        position = 0.0;
    }
}

void AudioSource::DropVoice() {
    detail::DeleteVoice(voice);
    voice = 0;
}

void AudioSource::RestoreVoice() {
    // A paused source is skipped here; with its voice at 0, OnEnable starts it later.
    if (playing && !paused && isActiveAndEnabled() && currentClip) {
        StartVoice();
    }
}

void AudioSource::StartVoice() {
    if (voice == 0) {
        voice = detail::CreateVoice();
    }
    paused = false;
    detail::StartVoice(voice, *currentClip, static_cast<float>(position), gain, speed, looping);
}

} // namespace engine
