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
/// The same sounds, read from `cacheFolder` where an earlier run of this build left them; what is missing or
/// damaged there is synthesised and written back. Sounds of other builds in the folder are removed.
GameSounds LoadOrSynthesizeGameSounds(const std::string& cacheFolder);
/// Every effect and track by name, with clips of STAND_IN_SECONDS of silence: for runs where nothing can be
/// heard, which then make no sound at all.
GameSounds SilentGameSounds();
inline constexpr float STAND_IN_SECONDS = 1.0f;

/// How the program comes by its sounds.
struct SoundPreparation {
    /// Where the sounds are cached between runs; empty: synthesised every time.
    std::string cacheFolder;
    /// Nothing can be heard (no window, or muted): silent stand-ins.
    bool silent = false;
};
/// Starts making the game's sounds on other threads, so they are ready when the game scene is built. Call
/// it once, before anything loads them.
void PrepareGameSounds(SoundPreparation preparation);
/// The game's sounds: what PrepareGameSounds made (waiting for it when it is not done), or, when it was
/// not called, synthesised the first time they are asked for. Shared from then on.
const GameSounds& LoadGameSounds();

/// Writes every effect's clips and both tracks as WAV files into `folder`, made when missing: "Jump.wav",
/// "Bark_1.wav" for an effect of several clips, "MainMenu.wav". False when any file could not be written.
bool ExportSounds(const std::string& folder);

/// The user's sound and music choices as the stored game state holds them; on while there is none.
SoundSwitches StoredSoundSwitches();

/// The object "AudioManager": the manager with every effect, both tracks and its looping music source.
engine::GameObject* BuildAudioManagerObject(SoundSwitches switches = {});
