#pragma once

#include "engine/core/Component.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

/// Plays the music tracks and the named sound effects. Until the game's sounds are made, it keeps what it
/// was asked to play, so the match can be heard in the log and read by tests.
class AudioManager : public engine::Component {
public:
    enum class Track : std::int32_t {
        MainMenu = 0,
        Gameplay = 1,
    };

    static AudioManager* instance;

    /// Every sound effect asked for, oldest first.
    std::vector<std::string> playedSoundEffects;
    Track currentTrack = Track::MainMenu;

    void Awake() override;
    void OnDestroy() override;

    void PlaySoundEffect(std::string_view name);
    void PlayMusic(Track track, bool resumeLastTrack);
};
