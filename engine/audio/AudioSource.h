#pragma once

#include "engine/core/Component.h"

#include <memory>

namespace engine {

class AudioClip;

/// Plays one clip at a time. Its position advances with the frame loop whether or not a sound device is
/// open, so a game without sound behaves as one with it. A disabled source (or one on an inactive object)
/// is paused: it is silent, refuses Play, and resumes from where it stood when enabled again.
class AudioSource : public Component {
public:
    static constexpr float MIN_PITCH = 0.1f;
    static constexpr float MAX_PITCH = 3.0f;

    AudioSource();
    /// Copies the clip and the settings; the copy does not play.
    AudioSource(const AudioSource& other);
    ~AudioSource() override;

    const std::shared_ptr<const AudioClip>& clip() const { return currentClip; }
    /// Changing the clip stops the source and rewinds it.
    void SetClip(std::shared_ptr<const AudioClip> clip);
    float volume() const { return gain; }
    /// 0 (silent) to 1 (the clip as it is).
    void SetVolume(float volume);
    /// Playback speed; also raises or lowers the sound. Clamped to MIN_PITCH..MAX_PITCH.
    float pitch() const { return speed; }
    void SetPitch(float pitch);
    bool loop() const { return looping; }
    void SetLoop(bool loop);

    /// Seconds into the clip.
    float time() const { return static_cast<float>(position); }
    /// Moves to this position; a position past the end wraps around the clip, a negative one is the start.
    void SetTime(float seconds);
    /// Started, not yet at its end or stopped, and not paused by being disabled.
    bool isPlaying() const;

    /// Plays the clip from its start, restarting it when it plays already. Does nothing while disabled.
    void Play();
    /// Stops and rewinds.
    void Stop();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class AudioDevice;

    /// Moves the position on by `seconds` of real time; the clip ends or wraps.
    void Advance(double seconds);
    /// The device went away: forget its voice.
    void DropVoice();
    /// A device opened: a source that plays goes on from its position there.
    void RestoreVoice();
    void StartVoice();

    std::shared_ptr<const AudioClip> currentClip;
    float gain = 1.0f;
    float speed = 1.0f;
    bool looping = false;
    bool playing = false;
    double position = 0.0;
    unsigned voice = 0;
    /// Playing, but held while the source is disabled.
    bool paused = false;
};

} // namespace engine
