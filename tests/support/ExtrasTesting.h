#pragma once

class TestWorld;
class GameplayManager;

/// Helpers for the tests of the match extras.
namespace ExtrasTesting {

/// Which pets take part: the user's pet index (0 none) and whether the AI brings its pet (pet 2) in the
/// round played.
struct Pets {
    int playerPet = 0;
    bool aiPet = false;
};

/// In a loaded "Main": the match is prepared in this city (0 to 9) and round (1 to 3) with these pets, and
/// the match controller's Init has run.
GameplayManager* PrepareMatch(TestWorld& world, int city, int round, Pets pets = {});

} // namespace ExtrasTesting
