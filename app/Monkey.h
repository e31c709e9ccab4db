#pragma once

#include "engine/core/Log.h"

#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

/// Plays the game at random for a while, as careless players and broken hardware would: taps anywhere and
/// on buttons, keys, back presses, gamepad buttons and focus changes, at human and inhuman rates. After every
/// frame it checks what must always hold, and reports each broken rule as
/// "monkey: <invariant> failed at t=<seconds>".
class Monkey {
public:
    Monkey(double seconds, std::uint64_t seed);

    /// Queues this frame's random input; call before the frame that lasts `frameTime` seconds.
    void BeforeFrame(double frameTime);
    /// Checks every invariant; call after the frame.
    void AfterFrame();
    /// The game asked to quit (the quit popup): the monkey restarts it, as a player would, and goes on.
    void Restarted();

    bool done() const { return elapsed >= seconds; }
    /// Prints "monkey: <frames> frames, <screens> screens visited, <n> failures"; 0 without failures, else 1.
    int Report() const;

private:
    enum class Mode { Human, Frantic, Buttons, Away };

    void Tap(float x, float y);
    void PressButtonOfTopScreen();
    void Fail(const std::string& invariant);
    void CheckScreens();
    void ReadLog();
    void CheckProgress();

    double seconds;
    double elapsed = 0.0;
    long long frames = 0;
    std::mt19937_64 random;
    Mode mode = Mode::Human;
    double modeLeft = 0.0;
    double nextAction = 0.0;
    /// A tap of this frame lets go in the next.
    bool pointerDown = false;
    bool awayNow = false;

    std::set<std::string> screensVisited;
    int failures = 0;
    std::map<std::string, int> failuresByInvariant;
    int emptyStackFrames = 0;

    // What was last seen of the progress, for the rules that only go one way.
    bool haveProgress = false;
    // The diamonds last seen; kept over a restart, so what the store gives back is checked too.
    std::optional<int> diamonds;
    // The totals the game announced this frame ("analytics event: DiamondsChanged CurrentTotalDiamonds=N").
    std::vector<int> announcedDiamonds;
    std::vector<bool> unlocks;
    int tournamentStatus = 0;
    int tournamentsPlayed = 0;

    engine::LogCapture log;
    std::size_t logSeen = 0;
};
