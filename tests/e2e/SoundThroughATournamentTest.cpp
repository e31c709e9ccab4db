/*
 * Plays a whole tournament inside the test process, with autoplay driving the menus and the
 * matches, and inspects the audio manager after each frame. PlayATournament steps the world, lets
 * the runner and the autoplay react, and then compares the music and the effects with what the
 * switches and the top screen allow. Breaches are gathered as text in Listening instead of failing
 * on the spot, so one run can report several. The test repeats this for three settings of the
 * switches, stored before the Boot scene loads, and judges the record afterwards.
 */
#include "app/ScreenAutoplay.h"
#include "game/match/AutoplayController.h"
#include "game/match/GameplayManager.h"
#include "game/progression/StoredKeys.h"
#include "game/screens/BaseMenu.h"
#include "game/screens/MenuController.h"
#include "game/services/AdsManager.h"
#include "game/services/AudioManager.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/StoredSettings.h"
#include "engine/core/Time.h"
#include "engine/platform/LocalAdProvider.h"
#include "engine/platform/Vibration.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace {

// Fifteen minutes of game time at 60 frames a second, 54000 frames. A tournament that gets stuck
// runs into this limit and then fails the check on runner.done().
constexpr int TOURNAMENT_FRAME_LIMIT = 15 * 60 * 60;
// A reward is reported a second after its ad closes, and the sounds come back with the report.
constexpr double AD_REPORT_SECONDS = 1.1;

bool AdShown() {
    AdsManager* ads = AdsManager::instance;
    // The cast gives null for another kind of provider, which then counts as no ad shown.
    auto* local = ads ? dynamic_cast<engine::LocalAdProvider*>(ads->GetProvider()) : nullptr;
    return local && local->shownAd();
}

// What a player hears and feels through one tournament played from the main menu, every popup and the
// customisation screen included, checked every frame.
struct Listening {
    // One entry per breach and frame, so a lasting fault repeats until PlayATournament gives up
    // after more than 20.
    std::vector<std::string> faults;
    std::set<std::string> screens;
    std::set<std::string> screensWithEffects;
    int musicFrames = 0;
    int trackChanges = 0;
    // Vibrations counted during this tournament alone.
    int buzzes = 0;
};

std::string At(const std::string& screen) {
    char time[32];
    std::snprintf(time, sizeof time, " at t=%.2f", engine::Time::time());
    return "on " + screen + time;
}

Listening PlayATournament(TestWorld& world, bool soundsOn, bool musicOn) {
    Listening heard;
    ScreenAutoplay autoplay;
    autoplay.popupTour = true;
    TournamentRunner runner(1, false, false);
    bool autoplayAdded = false;
    const engine::AudioClip* lastClip = nullptr;
    float lastTime = 0.0f;
    bool musicStarted = false;
    // Set back by the full hold time, so that at time 0 the difference is 1.1, which is not below
    // 1.1, and no ad seems to have just closed.
    double lastAdTime = -AD_REPORT_SECONDS;
    // The counter is static and may already hold buzzes from an earlier case, so only the
    // difference from here on is used.
    int buzzesBefore = engine::Vibration::count();
    world.LoadGameScene("Boot");
    for (int frame = 0; frame < TOURNAMENT_FRAME_LIMIT; ++frame) {
        world.Step();
        GameplayManager* match = GameplayManager::instance;
        // The controller can be added only once a match is running, and the flag keeps the later
        // matches of the tournament from adding another.
        if (match && match->started() && !autoplayAdded) {
            engine::GameObject::Create("Autoplay")->AddComponent<AutoplayController>();
            autoplayAdded = true;
        }
        runner.AfterFrame();
        autoplay.AfterFrame();
        MenuController* menus = MenuController::instance;
        BaseMenu* top = menus ? menus->TopMenu() : nullptr;
        AudioManager* audio = AudioManager::instance;
        // Nothing can be judged without a menu on top and a music source. The runner and the
        // autoplay have already had their turn, so skipping the frame does not hold up the game.
        if (!top || !audio || !audio->musicSource) {
            continue;
        }
        const std::string screen = MenuController::MenuTypeName(top->Type());
        heard.screens.insert(screen);
        engine::AudioSource& music = *audio->musicSource;

        // Full-screen ads hold the music while they show and until their reward is reported, a second
        // after they close; the promotion's video holds it while it plays. Nothing else may.
        if (AdShown()) {
            lastAdTime = engine::Time::time();
        }
        // With an ad last seen at t=10.0, silence is accepted until just before t=11.1. The tenth
        // over one second leaves a few frames of slack.
        bool musicHeld = engine::Time::time() - lastAdTime < AD_REPORT_SECONDS ||
                         top->Type() == MenuType::CrossPromoScreen;
        // Stays true once music has been heard, so the silence before the first note is not taken
        // for a stop.
        musicStarted = musicStarted || music.isPlaying();
        if (music.isPlaying()) {
            ++heard.musicFrames;
        }
        if (!musicOn && music.isPlaying()) {
            heard.faults.push_back("music plays with the music off " + At(screen));
        } else if (musicOn && musicStarted && !musicHeld && !music.isPlaying()) {
            heard.faults.push_back("music stopped " + At(screen));
        }
        const engine::AudioClip* clip = music.clip().get();
        // The first clip to appear is no change, since lastClip is still null then; without that
        // test the expected six changes would be seven.
        if (clip != lastClip && lastClip) {
            ++heard.trackChanges;
            // The match's track comes in as a match starts, the menus' track once it has ended.
            bool toMatch = clip == audio->tracks[1].get() && match && !match->GetGameFinished();
            bool toMenus = clip == audio->tracks[0].get() && match && match->GetGameFinished();
            if (!toMatch && !toMenus) {
                heard.faults.push_back("the music changed track " + At(screen));
            }
        } else if (clip && music.isPlaying() && music.time() + 0.05f < lastTime &&
                   lastTime < clip->length() - 0.25f) {
            // A jump back is a fault unless the track had reached its last quarter second and
            // simply looped. In a 30 s track, going from 29.9 s to 0 s is a loop, while going from
            // 12 s to 0 s is a restart.
            heard.faults.push_back("the music started again from " + std::to_string(music.time()) +
                                   " s after " + std::to_string(lastTime) + " s " + At(screen));
        }
        // Updated only on frames that were judged, so a change during skipped frames is still
        // noticed at the next judged one.
        lastClip = clip;
        lastTime = music.time();

        for (const AudioManager::SoundEffect& effect : audio->soundEffects) {
            if (!effect.source || !effect.source->isPlaying()) {
                continue;
            }
            heard.screensWithEffects.insert(screen);
            if (!soundsOn) {
                heard.faults.push_back("the sound " + effect.name + " plays with sound off " + At(screen));
            }
        }
        // Enough to show what is wrong. Leaving early usually means the tournament is unfinished,
        // so runner.done() may be reported as a failure too.
        if (heard.faults.size() > 20) {
            break;
        }
        // Waits for the main menu after the last match, so that the way back to it is listened to
        // as well.
        if (runner.done() && top->Type() == MenuType::MainMenuScreen) {
            break;
        }
    }
    heard.buzzes = engine::Vibration::count() - buzzesBefore;
    EXPECT_TRUE(runner.done()) << runner.finished() << " tournaments and " << runner.matches() << " matches";
    return heard;
}

std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += "  " + line + "\n";
    }
    return text;
}

} // namespace

TEST(SoundThroughATournament, TheMusicGoesOnAcrossScreensAndTheSwitchesHoldOnEveryScreen) {
    struct Case {
        const char* name;
        bool sounds;
        bool music;
        bool vibrations;
    };
    const Case cases[] = {
        {"everything on", true, true, true},
        {"sound and vibration off", false, true, false},
        {"music off", true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestWorld world(2);
        // Written before PlayATournament loads the Boot scene, so the game starts with these
        // switches and does not have them changed midway.
        engine::StoredSettings::SetInt(StoredKeys::SOUNDS_ENABLED, c.sounds ? 1 : 0);
        engine::StoredSettings::SetInt(StoredKeys::MUSIC_ENABLED, c.music ? 1 : 0);
        engine::StoredSettings::SetInt(StoredKeys::VIBRATIONS_ENABLED, c.vibrations ? 1 : 0);
        engine::StoredSettings::Save();
        Listening heard = PlayATournament(world, c.sounds, c.music);

        EXPECT_TRUE(heard.faults.empty()) << Lines(heard.faults);
        for (const char* screen : {"MainMenuScreen", "SettingsScreen", "CustomizationScreen", "GameplayHUD",
                                   "EndScreen", "TournamentScreen", "TrophyScreen"}) {
            EXPECT_TRUE(heard.screens.contains(screen)) << screen << " was not seen";
        }
        // Three matches: in with the match's track and out with the menus' each time.
        EXPECT_EQ(heard.trackChanges, 6);
        // Checks both directions: music must be heard when it is switched on, and not in a single
        // judged frame when it is off.
        EXPECT_EQ(heard.musicFrames > 0, c.music);
        if (c.sounds) {
            // Button clicks in the menus, baskets and the whistle in the match.
            for (const char* screen : {"MainMenuScreen", "GameplayHUD", "EndScreen"}) {
                EXPECT_TRUE(heard.screensWithEffects.contains(screen)) << "no sound on " << screen;
            }
        } else {
            EXPECT_TRUE(heard.screensWithEffects.empty());
        }
        // Also two-sided: with vibrations on, at least one buzz has to come, so a game that never
        // vibrates fails as well.
        EXPECT_EQ(heard.buzzes > 0, c.vibrations) << heard.buzzes << " buzzes";
    }
}
