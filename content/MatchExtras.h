#pragma once

class ModifiersManager;
class Pet;
class Lit;

/// What the match extras need from the rest of the match scene.
struct MatchExtrasLinks {
    ModifiersManager* modifiers = nullptr;
    Pet* playerPet = nullptr;
    Pet* aiPet = nullptr;
    Lit* playerLit = nullptr;
    Lit* aiLit = nullptr;
};

/// Adds the match extras to the game scene: "Managers" with the diamond spawner, "DiamondGroup", the
/// effects, the wind's leaves, the spirals, the two big balls with their holders and the crowd's flashes;
/// sets the modifiers' running times and gives the highlights their frames.
void AddMatchExtras(const MatchExtrasLinks& links);
