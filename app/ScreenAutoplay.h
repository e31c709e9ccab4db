#pragma once

#include "game/screens/MenuType.h"

#include "engine/core/Vector2.h"

#include <functional>
#include <map>
#include <optional>
#include <string>

class BaseMenu;
namespace engine {
class Transform;
}

/// Plays the screens as a player would, by clicking their buttons' centres through the input system: a
/// table from each screen to the button a player presses there. It alternates between watching and
/// skipping the reward videos, and closes the ads it sees once they can be closed.
class ScreenAutoplay {
public:
    /// What to press on a screen now: the path of a shown button under the screen, or nothing yet.
    using Choice = std::function<std::string(const BaseMenu& screen, ScreenAutoplay& autoplay)>;

    ScreenAutoplay();

    /// Called after every frame.
    void AfterFrame();

    /// Counts of offers met, for alternating.
    int diamondOffers = 0;
    int trophyOffers = 0;
    /// Seconds a screen is left before its button is pressed, so that a player could have seen it.
    float lookTime = 0.4f;
    /// The menus' counts: consent answers, main-menu visits, customisation visits and the step reached in
    /// the current one.
    int consentAnswers = 0;
    int mainMenuVisits = 0;
    int customizationVisits = 0;
    int customizationStep = 0;
    /// With pictures of the screens wanted, the player opens every popup of the menus once.
    bool popupTour = false;
    int popupTourStep = 0;

    /// The pixel of the game's frame at the centre of an interface element.
    static std::optional<engine::Vector2> CentrePixel(const engine::Transform& element);

private:
    void Click(engine::Vector2 pixel);
    /// The main menu, the tour map, the customisation screen and their popups.
    void AddMenuScreens();

    std::map<MenuType, Choice> table;
    const BaseMenu* seen = nullptr;
    std::string seenChoice;
    double readySince = -1.0;
    std::optional<engine::Vector2> pendingRelease;
};

/// Counts tournaments and matches played through the screens, prints each match's result line and each
/// tournament's line, and (with --match) starts the next tournament's first match right after the trophy
/// screen.
class TournamentRunner {
public:
    TournamentRunner(int tournaments, bool startNextMatch, bool print)
        : wanted(tournaments), startNextMatch(startNextMatch), print(print) {}
    void AfterFrame();
    int finished() const { return tournamentsFinished; }
    int matches() const { return matchesFinished; }
    bool done() const { return wanted > 0 && tournamentsFinished >= wanted; }

private:
    int wanted;
    bool startNextMatch;
    bool print;
    int tournamentsFinished = 0;
    int matchesFinished = 0;
    bool matchWasFinished = false;
    bool trophyShown = false;
    int trophyWins = 0;
    std::string cityName;
};

/// Writes a picture of every screen each time one finishes its entry animation: <n>-<MenuType name>.png.
class ScreenShots {
public:
    explicit ScreenShots(std::string folder) : folder(std::move(folder)) {}
    void AfterFrame();

private:
    std::string folder;
    int count = 0;
    const BaseMenu* watched = nullptr;
    bool wasDone = false;
};

/// Shows the match screen for a match that has just been started by hand (the program's --match).
void ShowMatchScreen();
