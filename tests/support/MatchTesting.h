#pragma once

#include "engine/core/Vector3.h"

#include <map>
#include <string>

class TestWorld;
class GameplayManager;
class Player;
class AIController;
class ModifiersManager;

namespace engine {
class Rigidbody;
}

/// Helpers for the match's tests.
namespace MatchTesting {

/// Loads the game scene "Main" and lets everything in it start.
GameplayManager* LoadMain(TestWorld& world);
/// Starts a match in a loaded "Main" and steps through the slide-in and the countdown until play runs.
GameplayManager* StartPlay(TestWorld& world);

/// Whether the named sound effect was started in this frame (its source plays from its beginning).
bool JustPlayed(const std::string& effect);

/// Counts how often sound effects start, sampled once per frame.
class SoundCounter {
public:
    /// Steps the world `frames` frames, sampling after each.
    void Step(TestWorld& world, int frames);
    int Count(const std::string& effect) const;

private:
    void Sample();
    std::map<std::string, float> lastTime;
    std::map<std::string, bool> wasPlaying;
    std::map<std::string, int> starts;
};

/// A bare match for measuring jumps exactly: a catalogue whose only character is two free spheres without
/// gravity ("Left", mass 2, the body root and left jump body; "Right", mass 1, the head), the "Bounds", a
/// modifiers manager and the match controller, with "Player" at x = -2 and "AI" at x = 2. Nothing else:
/// no floor, no hoop, no stored state.
struct BareMatch {
    GameplayManager* match = nullptr;
    Player* player = nullptr;
    Player* ai = nullptr;
    ModifiersManager* modifiers = nullptr;
    AIController* brain = nullptr;
};

inline constexpr float FREE_LEFT_MASS = 2.0f;
inline constexpr float FREE_RIGHT_MASS = 1.0f;

/// Builds the bare match and lets it start. With `withAI` the scene also has an AIController.
BareMatch BuildBareMatch(TestWorld& world, bool withAI = false);

/// The left and right jump bodies of a character.
engine::Rigidbody* LeftBody(Player& player);
engine::Rigidbody* RightBody(Player& player);

/// Turns the character into a ragdoll without pushing it, and lets the physics take the bodies over.
void WakeRagdoll(TestWorld& world, Player& player);

} // namespace MatchTesting
