/*
 * Supplies the game's effects and music as audio clips and builds the audio manager that plays
 * them. One table of recipes drives the real and the silent set alike, so both hold the same names
 * and variants. Build asks a clip source for each clip, and that source either runs the recipe or
 * goes through a disk cache first. PrepareGameSounds may start this work in the background;
 * LoadGameSounds waits for it, or does it on the spot, and keeps the result for the manager and
 * for export. A mutex guards that one kept result.
 */
#include "content/sounds/GameSounds.h"
#include "content/sounds/Music.h"
#include "content/sounds/SoundEffects.h"
#include "content/sounds/Synth.h"
#include "content/sounds/SoundsFingerprint.h"

#include "game/progression/GameStateManager.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/WavFile.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>
#include <system_error>
#include <thread>

namespace {

namespace fs = std::filesystem;
using Type = AudioManager::SoundEffectType;

// Every effect is levelled to the same loudness over its loudest 50 ms, its peak kept 1 dB under full
// scale; the volumes below then set how each sits in the game.
constexpr float EFFECT_LOUDNESS = 0.2f;
// One decibel under full scale is 10^(-1/20), about 0.89.
constexpr float EFFECT_PEAK = 0.89f;
// The music sits under the effects.
constexpr float MUSIC_VOLUME = 0.6f;

// Effects pass through this levelling; the two songs are wrapped into clips as they come.
std::shared_ptr<const engine::AudioClip> Finish(std::string name, std::vector<float> samples) {
    return synth::FinishEffect(std::move(name), std::move(samples), EFFECT_LOUDNESS, EFFECT_PEAK);
}

using Clip = std::shared_ptr<const engine::AudioClip>;
// Gives the clip of a name, made by `make` or found elsewhere.
using ClipSource = std::function<Clip(const std::string& name, const std::function<Clip()>& make)>;

// Every effect the manager plays, with what makes each of its clips.
struct EffectRecipe {
    const char* name;
    Type type;
    float volume;
    // How many times `make` is called, with variant counting from 0. A count of 1 also leaves the
    // number out of the clip's name.
    int variants;
    // A plain function pointer, so the lambdas in the table cannot capture anything.
    std::vector<float> (*make)(int variant);
};

// The jump climbs in pitch while the player keeps tapping; frequent sounds sit lower.
const EffectRecipe EFFECTS[] = {
    {"Jump", Type::PitchShift, 0.6f, 1, [](int) { return effects::Jump(); }},
    {"GoalScored", Type::PlayOnce, 1.0f, 1, [](int) { return effects::GoalScored(); }},
    {"Bark", Type::Random, 0.7f, 3, [](int variant) { return effects::Bark(variant); }},
    {"RoundWon", Type::PlayOnce, 0.9f, 1, [](int) { return effects::RoundWon(); }},
    {"RoundLost", Type::PlayOnce, 0.9f, 1, [](int) { return effects::RoundLost(); }},
    {"Go", Type::PlayOnce, 0.85f, 1, [](int) { return effects::Go(); }},
    {"DiamondCollected", Type::PlayOnce, 0.75f, 1, [](int) { return effects::DiamondCollected(); }},
    {"DiamondScreenReward", Type::PlayOnce, 0.85f, 1, [](int) { return effects::DiamondScreenReward(); }},
    {"TrophyTrumpet", Type::PlayOnce, 1.0f, 1, [](int) { return effects::TrophyTrumpet(); }},
    {"TrophyCheer", Type::PlayOnce, 0.8f, 1, [](int) { return effects::TrophyCheer(); }},
    {"HitX", Type::PlayOnce, 0.85f, 1, [](int) { return effects::HitX(); }},
    {"ButtonClick", Type::PlayOnce, 0.55f, 1, [](int) { return effects::ButtonClick(); }},
    {"MenuSlide", Type::PlayOnce, 0.45f, 1, [](int) { return effects::MenuSlide(); }},
};

// The effect as the recipe names it, still without its clips.
AudioManager::SoundEffect EmptyEffect(const EffectRecipe& recipe) {
    AudioManager::SoundEffect effect;
    effect.name = recipe.name;
    effect.type = recipe.type;
    effect.volume = recipe.volume;
    return effect;
}

// Jump keeps its name, while variant 0 of Bark becomes "Bark_1". The result is also the cache's
// file name and its key in the list, where fields are split at whitespace, so names must be unique
// and hold no spaces.
std::string ClipName(const EffectRecipe& recipe, int variant) {
    return recipe.variants == 1 ? recipe.name : std::string(recipe.name) + "_" + std::to_string(variant + 1);
}

const char* TrackName(AudioManager::Track track) {
    return track == AudioManager::Track::MainMenu ? "MainMenu" : "Gameplay";
}

// `source` is called from the song threads and from this one at the same time, so it must cope
// with parallel calls.
GameSounds Build(const ClipSource& source) {
    GameSounds sounds;
    // The two songs are the longest work; each gets a core of its own while the effects are made here.
    std::vector<std::thread> workers;
    for (AudioManager::Track track : {AudioManager::Track::MainMenu, AudioManager::Track::Gameplay}) {
        // Each worker writes its own array element, so the slots need no lock, but `sounds` must
        // stay where it is until the workers are joined.
        Clip& slot = sounds.tracks[static_cast<std::size_t>(track)];
        auto song = track == AudioManager::Track::MainMenu ? music::MainMenu : music::Gameplay;
        // `track` and `song` are copied because the loop moves on while the thread runs. The slot
        // and `source` are borrowed, which holds because the threads are joined before this
        // function returns.
        auto compose = [&slot, &source, track, song] {
            slot = source(TrackName(track), [song] { return Clip(song()); });
        };
        // Starting a thread throws when the system has none to give; the song is then composed
        // here, which is slower but gives the same result.
        try {
            workers.emplace_back(compose);
        } catch (const std::system_error&) {
            compose();
        }
    }
    for (const EffectRecipe& recipe : EFFECTS) {
        AudioManager::SoundEffect effect = EmptyEffect(recipe);
        for (int variant = 0; variant < recipe.variants; ++variant) {
            std::string name = ClipName(recipe, variant);
            // The lambda borrows `name` and `variant`, so a source must call `make` before it
            // returns and must not keep it.
            effect.clips.push_back(source(name, [&] { return Finish(name, recipe.make(variant)); }));
        }
        sounds.effects.push_back(std::move(effect));
    }
    // Until this point a track's slot may still be empty or half written, so nothing may read the
    // tracks earlier.
    for (std::thread& worker : workers) {
        worker.join();
    }
    return sounds;
}

// This build's sounds as WAV files in one folder, with a list of what each file should hold.
class SoundCache {
public:
    // The fingerprint in the folder name keeps builds apart. A missing list simply yields no
    // entries, and a line that lacks one of the four fields is skipped, so its clip is made again.
    SoundCache(const std::string& root)
        : rootFolder(root), folder(fs::path(root) / (std::string("sounds-") + SOUNDS_FINGERPRINT)) {
        std::ifstream list(folder / LIST_NAME);
        std::string line;
        while (std::getline(list, line)) {
            std::istringstream fields(line);
            std::string name;
            Entry entry;
            if (fields >> name >> entry.frames >> entry.channels >> entry.frequency) {
                entries[name] = entry;
            }
        }
    }

    // The lock covers just the map. Reading, synthesising and writing run outside it, so a long
    // song does not hold up the effects.
    Clip Get(const std::string& name, const std::function<Clip()>& make) {
        std::string path = (folder / (name + ".wav")).string();
        Entry expected;
        bool listed = false;
        {
            std::lock_guard lock(mutex);
            auto found = entries.find(name);
            listed = found != entries.end();
            if (listed) {
                expected = found->second;
            }
        }
        if (listed) {
            std::shared_ptr<engine::AudioClip> clip = engine::ReadWav(path);
            // A file that cannot be read, or whose length, channel count or rate differs from its
            // entry, falls through to be made again and overwritten. A listed length of 48000
            // frames against 30000 read, for example, counts as damage.
            if (clip && clip->frames() == expected.frames && clip->channels() == expected.channels &&
                clip->frequency() == expected.frequency) {
                ++read;
                return clip;
            }
            engine::Log::Warning("sounds: the cached " + name + ".wav is damaged; it is made afresh");
        }
        Clip made = make();
        ++synthesised;
        if (!made) {
            return made;
        }
        std::error_code error;
        fs::create_directories(folder, error);
        // Caching is optional: if the folder or the file cannot be written, the clip is still
        // returned. A new name then gets no entry, so the next run makes it again.
        if (!error && engine::WriteWav(*made, path)) {
            std::lock_guard lock(mutex);
            entries[name] = {made->frames(), made->channels(), made->frequency()};
            changed = true;
        }
        return made;
    }

    /// Writes the list when something was added, and removes the sounds of other builds.
    void Close() {
        // Call this after Build has joined its threads, since `changed` and `entries` are read
        // here without the lock. A run served wholly from the cache stops here and leaves the
        // folders of other builds alone.
        if (!changed) {
            return;
        }
        // The list is written beside the real one and then renamed over it, so an interrupted run
        // leaves the earlier list whole.
        std::string temporary = (folder / (std::string(LIST_NAME) + ".part")).string();
        {
            std::ofstream list(temporary, std::ios::trunc);
            for (const auto& [name, entry] : entries) {
                list << name << ' ' << entry.frames << ' ' << entry.channels << ' ' << entry.frequency
                     << '\n';
            }
            // A stream stays failed after a bad write, so this one test covers the lines above as
            // well. The enclosing block closes the file before the rename, which Windows needs.
            if (!list.flush()) {
                engine::Log::Warning("sounds: cannot write the list of cached sounds in " + folder.string());
                return;
            }
        }
        std::error_code error;
        fs::rename(temporary, folder / LIST_NAME, error);
        if (error) {
            engine::Log::Warning("sounds: cannot keep the list of cached sounds: " + error.message());
            return;
        }
        // Reached once the new list is in place; the early returns above keep the other folders.
        // Both compared paths are rootFolder plus a name, so this build's own folder is
        // recognised, and entries without the "sounds-" prefix are left untouched.
        for (const fs::directory_entry& other : fs::directory_iterator(rootFolder, error)) {
            std::string otherName = other.path().filename().string();
            if (other.is_directory() && otherName.rfind("sounds-", 0) == 0 && other.path() != folder) {
                fs::remove_all(other.path(), error);
            }
        }
    }

    // Atomic because the song threads and the calling thread all raise these counts.
    std::atomic<int> read = 0;
    std::atomic<int> synthesised = 0;

private:
    struct Entry {
        std::size_t frames = 0;
        int channels = 0;
        int frequency = 0;
    };
    static constexpr const char* LIST_NAME = "sounds.txt";

    fs::path rootFolder;
    fs::path folder;
    // Guards `entries` and `changed` while clips are being fetched in parallel.
    std::mutex mutex;
    std::map<std::string, Entry> entries;
    bool changed = false;
};

// Moves one way: empty, then `pending` while a task runs, then `sounds` filled for good. The
// silent set and a failed thread start skip the middle step.
struct PreparedSounds {
    std::mutex mutex;
    std::future<GameSounds> pending;
    std::optional<GameSounds> sounds;
};

PreparedSounds& Prepared() {
    // Created on first use. If nobody collects the result, destroying the future at exit waits for
    // the std::async task to finish.
    static PreparedSounds prepared;
    return prepared;
}

long MillisecondsSince(std::chrono::steady_clock::time_point begin) {
    return static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - begin)
            .count());
}

std::string Counts(const GameSounds& sounds) {
    return std::to_string(sounds.effects.size()) + " effects and " + std::to_string(sounds.tracks.size()) +
           " music tracks";
}

} // namespace

GameSounds SynthesizeGameSounds() {
    return Build([](const std::string&, const std::function<Clip()>& make) { return make(); });
}

GameSounds LoadOrSynthesizeGameSounds(const std::string& cacheFolder) {
    auto begin = std::chrono::steady_clock::now();
    SoundCache cache(cacheFolder);
    GameSounds sounds = Build([&cache](const std::string& name, const std::function<Clip()>& make) {
        return cache.Get(name, make);
    });
    // Build has joined its threads by now, so the cache is no longer in use elsewhere and its list
    // can be written.
    cache.Close();
    engine::Log::Message("sounds: " + Counts(sounds) + " ready in " +
                         std::to_string(MillisecondsSince(begin)) + " ms (" +
                         std::to_string(cache.read.load()) + " clips from the cache, " +
                         std::to_string(cache.synthesised.load()) + " synthesised)");
    return sounds;
}

GameSounds SilentGameSounds() {
    // One channel of zero samples lasting STAND_IN_SECONDS. Bark still gets three clips, so
    // picking a variant works as with the real set.
    auto silence = [](const std::string& name) {
        return Clip(engine::AudioClip::Create(
            name,
            std::vector<std::int16_t>(static_cast<std::size_t>(STAND_IN_SECONDS * synth::SAMPLE_RATE), 0), 1,
            synth::SAMPLE_RATE));
    };
    GameSounds sounds;
    for (const EffectRecipe& recipe : EFFECTS) {
        AudioManager::SoundEffect effect = EmptyEffect(recipe);
        for (int variant = 0; variant < recipe.variants; ++variant) {
            effect.clips.push_back(silence(ClipName(recipe, variant)));
        }
        sounds.effects.push_back(std::move(effect));
    }
    for (AudioManager::Track track : {AudioManager::Track::MainMenu, AudioManager::Track::Gameplay}) {
        sounds.tracks[static_cast<std::size_t>(track)] = silence(TrackName(track));
    }
    return sounds;
}

void PrepareGameSounds(SoundPreparation preparation) {
    PreparedSounds& prepared = Prepared();
    std::lock_guard lock(prepared.mutex);
    // Both are tested because collecting the future makes it invalid: from then on `sounds` alone
    // shows that the work was done.
    if (prepared.sounds || prepared.pending.valid()) {
        engine::Log::Warning("sounds: already prepared; the sounds made first are kept");
        return;
    }
    if (preparation.silent) {
        prepared.sounds = SilentGameSounds();
        engine::Log::Message("sounds: nothing can be heard, so the " + Counts(*prepared.sounds) +
                             " are silent stand-ins");
        return;
    }
    // The folder is copied into the lambda because `preparation` is gone once this function
    // returns, while the task may still be running.
    auto make = [folder = preparation.cacheFolder] {
        return folder.empty() ? SynthesizeGameSounds() : LoadOrSynthesizeGameSounds(folder);
    };
    try {
        // Without the async policy the work could be deferred until someone asks for it. If no
        // thread can be started, it is done here and the caller waits.
        prepared.pending = std::async(std::launch::async, make);
    } catch (const std::system_error&) {
        prepared.sounds = make();
    }
}

const GameSounds& LoadGameSounds() {
    PreparedSounds& prepared = Prepared();
    // Held through the wait or the synthesis, so a second caller blocks and then finds the
    // finished set. The mutex is not recursive, so nothing called under it may come back to this
    // function.
    std::lock_guard lock(prepared.mutex);
    if (!prepared.sounds) {
        if (prepared.pending.valid()) {
            prepared.sounds = prepared.pending.get();
        } else {
            auto begin = std::chrono::steady_clock::now();
            prepared.sounds = SynthesizeGameSounds();
            engine::Log::Message("sounds: " + Counts(*prepared.sounds) + " synthesised in " +
                                 std::to_string(MillisecondsSince(begin)) + " ms");
        }
    }
    // The reference stays valid until exit because the stored set is not replaced once it is
    // filled.
    return *prepared.sounds;
}

bool ExportSounds(const std::string& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        engine::Log::Error("sounds: cannot make the folder " + folder + ": " + error.message());
        return false;
    }
    // This takes whatever set was prepared, so after a silent preparation the files hold silence.
    const GameSounds& sounds = LoadGameSounds();
    bool allWritten = true;
    int written = 0;
    // A failure is remembered but does not stop the rest. A full run writes 17 files: 15 effect
    // clips from 13 effects, and two tracks.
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
            // Must follow the same naming as ClipName, here judged by the number of clips.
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
    // The state is looked up at each call, so a manager created later, or a changed setting, takes
    // effect without rebuilding the switches.
    return {[] { return !GameStateManager::instance || GameStateManager::instance->GetSoundsEnabled(); },
            [] { return !GameStateManager::instance || GameStateManager::instance->GetMusicEnabled(); }};
}

engine::GameObject* BuildAudioManagerObject(SoundSwitches switches) {
    // May block until the background work is done, so an early PrepareGameSounds shortens the wait
    // here.
    const GameSounds& sounds = LoadGameSounds();
    // The manager wakes once it is filled in, even when built outside a scene.
    engine::ConstructionScope build;
    engine::GameObject* object = engine::GameObject::Create("AudioManager");
    engine::AudioSource* music = object->AddComponent<engine::AudioSource>();
    music->SetLoop(true);
    music->SetVolume(MUSIC_VOLUME);
    AudioManager* manager = object->AddComponent<AudioManager>();
    manager->musicSource = music;
    // The lists are copied but the clips in them are shared pointers, so no audio is duplicated.
    manager->tracks = sounds.tracks;
    manager->soundEffects = sounds.effects;
    manager->switches = std::move(switches);
    return object;
}
