#pragma once

#include "game/services/AudioManager.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class AudioClip;
class GameObject;
} // namespace engine

/// Every sound of the game, made at start from oscillators, noise and filters.
struct GameSounds {
    /// The manager's list of effects, by the names the game plays; their sources are made when it wakes.
    std::vector<AudioManager::SoundEffect> effects;
    /// Indexed by AudioManager::Track.
    std::array<std::shared_ptr<const engine::AudioClip>, 2> tracks;
};

/// Synthesises every effect and both music tracks afresh.
GameSounds SynthesizeGameSounds();
/// The game's sounds, synthesised the first time they are asked for and shared from then on.
const GameSounds& LoadGameSounds();

/// Writes every effect's clips and both tracks as WAV files into `folder`, made when missing: "Jump.wav",
/// "Bark_1.wav" for an effect of several clips, "MainMenu.wav". False when any file could not be written.
bool ExportSounds(const std::string& folder);

/// The user's sound and music choices as the stored game state holds them; on while there is none.
SoundSwitches StoredSoundSwitches();

/// The object "AudioManager": the manager with every effect, both tracks and its looping music source.
engine::GameObject* BuildAudioManagerObject(SoundSwitches switches = {});
