/*
 * Gives each named sound effect its own audio source and plays the music tracks through one shared
 * music source. Awake must come first, since it creates the effect sources that playing, stopping
 * and switching work on. Play requests look the effect up by name and branch on its type; a
 * start-then-loop effect continues in a routine that waits for its first clip to end. The source's
 * loop flag tells the stop request how far that sequence has come.
 */
#include "game/services/AudioManager.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

using engine::AudioSource;
using engine::Log;

AudioManager* AudioManager::instance = nullptr;

void AudioManager::Awake() {
    if (instance && instance != this) {
        engine::Destroy(gameObject());
        return;
    }
    instance = this;
    engine::DontDestroyOnLoad(gameObject());
    for (SoundEffect& effect : soundEffects) {
        // A source per entry lets effects overlap and keeps one effect's pitch, clip and loop
        // changes away from the others.
        AudioSource* source = gameObject()->AddComponent<AudioSource>();
        // Only the initial clip: Random and StartLoopEnd effects choose theirs when played.
        source->SetClip(effect.clips.empty() ? nullptr : effect.clips[0]);
        source->SetVolume(effect.volume);
        source->SetPitch(effect.pitch);
        source->SetLoop(effect.type == SoundEffectType::Loop);
        effect.source = source;
    }
}

void AudioManager::Start() {
    // The stored choices are applied before the menu music is requested.
    SetSoundEffectsActive(SoundsEnabled());
    SetMusicActive(MusicEnabled());
    PlayMusic(Track::MainMenu, false);
}

void AudioManager::OnDestroy() {
    if (instance == this) {
        instance = nullptr;
    }
}

AudioManager::SoundEffect* AudioManager::Find(std::string_view name) {
    for (SoundEffect& effect : soundEffects) {
        if (effect.name == name) {
            return &effect;
        }
    }
    Log::Warning("Sound : " + std::string(name) + " not found.");
    return nullptr;
}

void AudioManager::PlaySoundEffect(std::string_view name) {
    SoundEffect* effect = Find(name);
    if (!effect) {
        return;
    }
    AudioSource* source = effect->source.get();
    if (!source) {
        Log::Warning("Sound : " + effect->name + " has no audio source.");
        return;
    }
    switch (effect->type) {
    case SoundEffectType::PitchShift: {
        auto now = static_cast<float>(engine::Time::time());
        // The window runs from the previous play, not from the first of a series. With base pitch
        // 1.0, plays at 10.0, 11.0 and 12.0 s sound at 1.0, 1.05 and 1.10; one at 13.5 s is back
        // at 1.0, because 13.5 >= 12.0 + 1.5.
        if (now >= effect->lastPitchShiftTime + PITCH_SHIFT_THRESHOLD) {
            source->SetPitch(effect->pitch);
        } else {
            source->SetPitch(source->pitch() + PITCH_SHIFT);
        }
        effect->lastPitchShiftTime = now;
        source->Play();
        break;
    }
    case SoundEffectType::Random: {
        if (effect->clips.empty()) {
            Log::Warning("Sound : " + effect->name + " has no clips.");
            return;
        }
        // The result indexes clips directly, so the upper bound has to be exclusive: three clips
        // need 0, 1 or 2.
        int k = engine::Random::Range(0, static_cast<int>(effect->clips.size()));
        source->SetClip(effect->clips[static_cast<std::size_t>(k)]);
        source->Play();
        break;
    }
    case SoundEffectType::StartLoopEnd:
        // Refused while the start, loop or end clip is still sounding, so that two sequences never
        // drive the same source.
        if (source->isPlaying()) {
            Log::Error("Failed to Play SoundEffect");
            return;
        }
        if (effect->clips.size() < 3) {
            Log::Warning("Sound : " + effect->name + " needs a start, a loop and an end clip.");
            return;
        }
        StartRoutine(PlayStartThenLoop(source, effect->clips[0], effect->clips[1]));
        break;
    case SoundEffectType::PlayOnce:
    case SoundEffectType::Loop:
        source->Play();
        break;
    }
}

// The arguments are taken by value because the routine goes on after the caller has returned; the
// shared pointers keep both clips alive during the wait.
engine::Routine AudioManager::PlayStartThenLoop(engine::Ref<AudioSource> source,
                                                std::shared_ptr<const engine::AudioClip> start,
                                                std::shared_ptr<const engine::AudioClip> loop) {
    source->SetClip(start);
    // A looping start clip would never finish, and the wait below would not end.
    source->SetLoop(false);
    source->Play();
    // Named rather than a temporary: GCC 12 destroys a temporary twice inside co_await, and this one holds a
    // Ref.
    engine::WaitWhile startPlaying{[source] { return source && source->isPlaying(); }};
    co_await std::move(startPlaying);
    // The source may have been destroyed during the wait, which ends the wait as well.
    if (!source) {
        co_return;
    }
    // From here on the set loop flag tells StopSoundEffect that the loop has begun.
    source->SetLoop(true);
    source->SetClip(loop);
    source->Play();
}

void AudioManager::StopSoundEffect(std::string_view name) {
    SoundEffect* effect = Find(name);
    if (!effect || !effect->source) {
        return;
    }
    AudioSource* source = effect->source.get();
    if (effect->type != SoundEffectType::StartLoopEnd) {
        source->Stop();
        return;
    }
    // The flag is off before the loop begins and again once the end clip has been chosen, so there
    // is no loop to end.
    if (!source->loop()) {
        Log::Warning("Failed to Stop SoundEffect");
        return;
    }
    if (effect->clips.size() < 3) {
        source->Stop();
        return;
    }
    source->SetClip(effect->clips[2]);
    // The end clip plays once; when it is over, isPlaying turns false and the effect can be
    // started again.
    source->SetLoop(false);
    source->Play();
}

AudioSource* AudioManager::GetSoundEffectSource(std::string_view name) {
    SoundEffect* effect = Find(name);
    return effect ? effect->source.get() : nullptr;
}

AudioManager::SoundEffect* AudioManager::GetSoundEffect(std::string_view name) {
    return Find(name);
}

void AudioManager::PlayMusic(Track track, bool resumeLastTrack) {
    AudioSource* music = musicSource.get();
    auto index = static_cast<std::size_t>(track);
    if (!music || index >= tracks.size()) {
        Log::Warning("AudioManager : no music source or no track " + std::to_string(static_cast<int>(track)) +
                     ".");
        return;
    }
    // Read before the clip changes, as the position afterwards belongs to the new track. If the
    // old track stood at 42 s, resuming starts the new one at 42 s.
    trackPlaybackTime = music->time();
    music->SetClip(tracks[index]);
    music->Play();
    // The source plays from the start; resuming moves it on to where the last track stood.
    if (resumeLastTrack) {
        music->SetTime(trackPlaybackTime);
    }
}

void AudioManager::SetMusicActive(bool isActive) {
    if (AudioSource* music = musicSource.get()) {
        music->SetEnabled(isActive);
    }
}

void AudioManager::SetSoundEffectsActive(bool isActive) {
    for (SoundEffect& effect : soundEffects) {
        if (AudioSource* source = effect.source.get()) {
            source->SetEnabled(isActive);
        }
    }
}

void AudioManager::StopAllSounds() {
    // A routine still waiting for its start clip could otherwise begin its loop after the sources
    // are switched off.
    StopAllRoutines();
    SetSoundEffectsActive(false);
    SetMusicActive(false);
}

void AudioManager::ResumeAllSounds() {
    SetSoundEffectsActive(SoundsEnabled());
    SetMusicActive(MusicEnabled());
}

bool AudioManager::SoundsEnabled() const {
    // An empty std::function throws when called, so it is tested first and counts as on.
    return !switches.soundsEnabled || switches.soundsEnabled();
}

bool AudioManager::MusicEnabled() const {
    return !switches.musicEnabled || switches.musicEnabled();
}
