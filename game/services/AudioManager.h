#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class AudioClip;
class AudioSource;
} // namespace engine

/// Where the audio manager reads the user's stored choices for sound effects and music. A switch left
/// empty reads as on.
struct SoundSwitches {
    std::function<bool()> soundsEnabled;
    std::function<bool()> musicEnabled;
};

/// Plays the two music tracks and the named sound effects. One manager lives for the whole run; a second
/// one, made when a scene is built again, removes itself.
class AudioManager : public engine::Component {
public:
    enum class SoundEffectType : std::int32_t {
        PlayOnce = 0,
        Loop = 1,
        StartLoopEnd = 2,
        Random = 3,
        PitchShift = 4,
    };
    enum class Track : std::int32_t {
        MainMenu = 0,
        Gameplay = 1,
    };

    /// Seconds within which a PitchShift play follows the one before and sounds higher.
    static constexpr float PITCH_SHIFT_THRESHOLD = 1.5f;
    static constexpr float PITCH_SHIFT = 0.05f;

    struct SoundEffect {
        std::string name;
        SoundEffectType type = SoundEffectType::PlayOnce;
        /// StartLoopEnd needs three: start, loop and end.
        std::vector<std::shared_ptr<const engine::AudioClip>> clips;
        float volume = 1.0f;
        /// The base pitch.
        float pitch = 1.0f;
        /// Made for the entry when the manager wakes.
        engine::Ref<engine::AudioSource> source;
        /// Game clock of the last PitchShift play; far enough back that the first play is at the base pitch.
        float lastPitchShiftTime = -PITCH_SHIFT_THRESHOLD;
    };

    static AudioManager* instance;

    engine::Ref<engine::AudioSource> musicSource;
    /// Indexed by Track.
    std::array<std::shared_ptr<const engine::AudioClip>, 2> tracks;
    /// Seconds: where the music stood when the track was last changed.
    float trackPlaybackTime = 0.0f;
    std::vector<SoundEffect> soundEffects;
    SoundSwitches switches;

    void PlaySoundEffect(std::string_view name);
    /// For StartLoopEnd: plays the end clip once its loop has begun.
    void StopSoundEffect(std::string_view name);
    /// Null when there is no effect of that name.
    engine::AudioSource* GetSoundEffectSource(std::string_view name);
    SoundEffect* GetSoundEffect(std::string_view name);
    void PlayMusic(Track track, bool resumeLastTrack);
    /// The switches pause and resume; they never stop or rewind a sound.
    void SetMusicActive(bool isActive);
    void SetSoundEffectsActive(bool isActive);
    /// Around full-screen advertisements: stops the start-then-loop sequences and switches everything off.
    void StopAllSounds();
    /// Switches music and effects back on as far as the stored choices allow.
    void ResumeAllSounds();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    /// The first entry of that name, or null with the warning in the log.
    SoundEffect* Find(std::string_view name);
    bool SoundsEnabled() const;
    bool MusicEnabled() const;
    engine::Routine PlayStartThenLoop(engine::Ref<engine::AudioSource> source,
                                      std::shared_ptr<const engine::AudioClip> start,
                                      std::shared_ptr<const engine::AudioClip> loop);
};
