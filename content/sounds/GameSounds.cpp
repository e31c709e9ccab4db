#include "content/sounds/GameSounds.h"
#include "content/sounds/Music.h"
#include "content/sounds/SoundEffects.h"
#include "content/sounds/Synth.h"

#include "game/progression/GameStateManager.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/WavFile.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <chrono>
#include <filesystem>
#include <system_error>
#include <thread>

namespace {

using Type = AudioManager::SoundEffectType;

// Every effect is levelled to the same loudness over its loudest 50 ms, its peak kept 1 dB under full
// scale; the volumes below then set how each sits in the game.
constexpr float EFFECT_LOUDNESS = 0.2f;
constexpr float EFFECT_PEAK = 0.89f;
// The music sits under the effects.
constexpr float MUSIC_VOLUME = 0.6f;

std::shared_ptr<const engine::AudioClip> Finish(std::string name, std::vector<float> samples) {
    return synth::FinishEffect(std::move(name), std::move(samples), EFFECT_LOUDNESS, EFFECT_PEAK);
}

AudioManager::SoundEffect Effect(std::string name, Type type, float volume, std::vector<float> samples) {
    AudioManager::SoundEffect effect;
    effect.clips.push_back(Finish(name, std::move(samples)));
    effect.name = std::move(name);
    effect.type = type;
    effect.volume = volume;
    return effect;
}

} // namespace

GameSounds SynthesizeGameSounds() {
    GameSounds sounds;
    // The two songs are the longest work; each gets a core of its own while the effects are made here.
    std::shared_ptr<const engine::AudioClip> menu;
    std::shared_ptr<const engine::AudioClip> gameplay;
    std::vector<std::thread> workers;
    auto compose = [&workers](std::shared_ptr<const engine::AudioClip>& track, auto song) {
        try {
            workers.emplace_back([&track, song] { track = song(); });
        } catch (const std::system_error&) {
            track = song();
        }
    };
    compose(menu, music::MainMenu);
    compose(gameplay, music::Gameplay);

    auto& list = sounds.effects;
    // The jump climbs in pitch while the player keeps tapping; frequent sounds sit lower.
    list.push_back(Effect("Jump", Type::PitchShift, 0.6f, effects::Jump()));
    list.push_back(Effect("GoalScored", Type::PlayOnce, 1.0f, effects::GoalScored()));
    AudioManager::SoundEffect bark;
    bark.name = "Bark";
    bark.type = Type::Random;
    bark.volume = 0.7f;
    for (int variant = 0; variant < 3; ++variant) {
        bark.clips.push_back(Finish("Bark_" + std::to_string(variant + 1), effects::Bark(variant)));
    }
    list.push_back(std::move(bark));
    list.push_back(Effect("RoundWon", Type::PlayOnce, 0.9f, effects::RoundWon()));
    list.push_back(Effect("RoundLost", Type::PlayOnce, 0.9f, effects::RoundLost()));
    list.push_back(Effect("Go", Type::PlayOnce, 0.85f, effects::Go()));
    list.push_back(Effect("DiamondCollected", Type::PlayOnce, 0.75f, effects::DiamondCollected()));
    list.push_back(Effect("DiamondScreenReward", Type::PlayOnce, 0.85f, effects::DiamondScreenReward()));
    list.push_back(Effect("TrophyTrumpet", Type::PlayOnce, 1.0f, effects::TrophyTrumpet()));
    list.push_back(Effect("TrophyCheer", Type::PlayOnce, 0.8f, effects::TrophyCheer()));
    list.push_back(Effect("HitX", Type::PlayOnce, 0.85f, effects::HitX()));
    list.push_back(Effect("ButtonClick", Type::PlayOnce, 0.55f, effects::ButtonClick()));
    list.push_back(Effect("MenuSlide", Type::PlayOnce, 0.45f, effects::MenuSlide()));
    for (std::thread& worker : workers) {
        worker.join();
    }
    sounds.tracks[static_cast<std::size_t>(AudioManager::Track::MainMenu)] = menu;
    sounds.tracks[static_cast<std::size_t>(AudioManager::Track::Gameplay)] = gameplay;
    return sounds;
}

const GameSounds& LoadGameSounds() {
    static const GameSounds sounds = [] {
        auto begin = std::chrono::steady_clock::now();
        GameSounds made = SynthesizeGameSounds();
        auto took =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - begin);
        engine::Log::Message("sounds: " + std::to_string(made.effects.size()) + " effects and " +
                             std::to_string(made.tracks.size()) + " music tracks synthesised in " +
                             std::to_string(took.count()) + " ms");
        return made;
    }();
    return sounds;
}

bool ExportSounds(const std::string& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        engine::Log::Error("sounds: cannot make the folder " + folder + ": " + error.message());
        return false;
    }
    const GameSounds& sounds = LoadGameSounds();
    bool allWritten = true;
    int written = 0;
    auto write = [&](const std::shared_ptr<const engine::AudioClip>& clip, const std::string& name) {
        if (!clip) {
            engine::Log::Error("sounds: " + name + " has no clip to write");
            allWritten = false;
            return;
        }
        std::string path = (std::filesystem::path(folder) / (name + ".wav")).string();
        if (engine::WriteWav(*clip, path)) {
            ++written;
        } else {
            allWritten = false;
        }
    };
    for (const AudioManager::SoundEffect& effect : sounds.effects) {
        for (std::size_t i = 0; i < effect.clips.size(); ++i) {
            write(effect.clips[i],
                  effect.clips.size() == 1 ? effect.name : effect.name + "_" + std::to_string(i + 1));
        }
    }
    write(sounds.tracks[static_cast<std::size_t>(AudioManager::Track::MainMenu)], "MainMenu");
    write(sounds.tracks[static_cast<std::size_t>(AudioManager::Track::Gameplay)], "Gameplay");
    engine::Log::Message("sounds: " + std::to_string(written) + " files written to " + folder);
    return allWritten;
}

SoundSwitches StoredSoundSwitches() {
    return {[] { return !GameStateManager::instance || GameStateManager::instance->GetSoundsEnabled(); },
            [] { return !GameStateManager::instance || GameStateManager::instance->GetMusicEnabled(); }};
}

engine::GameObject* BuildAudioManagerObject(SoundSwitches switches) {
    const GameSounds& sounds = LoadGameSounds();
    // The manager wakes once it is filled in, even when built outside a scene.
    engine::ConstructionScope build;
    engine::GameObject* object = engine::GameObject::Create("AudioManager");
    engine::AudioSource* music = object->AddComponent<engine::AudioSource>();
    music->SetLoop(true);
    music->SetVolume(MUSIC_VOLUME);
    AudioManager* manager = object->AddComponent<AudioManager>();
    manager->musicSource = music;
    manager->tracks = sounds.tracks;
    manager->soundEffects = sounds.effects;
    manager->switches = std::move(switches);
    return object;
}
