#include "game/services/AudioManager.h"

#include "engine/core/GameObject.h"

AudioManager* AudioManager::instance = nullptr;

void AudioManager::Awake() {
    if (instance && instance != this) {
        engine::Destroy(gameObject());
        return;
    }
    instance = this;
    engine::DontDestroyOnLoad(gameObject());
}

void AudioManager::OnDestroy() {
    if (instance == this) {
        instance = nullptr;
    }
}

void AudioManager::PlaySoundEffect(std::string_view name) { playedSoundEffects.emplace_back(name); }

void AudioManager::PlayMusic(Track track, bool) { currentTrack = track; }
