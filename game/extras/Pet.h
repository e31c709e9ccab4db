#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

/// A small companion that hovers beside a character ("PlayerPet" for the user, "AIPet" for the AI). Its
/// model is made from the catalogue's pet templates.
class Pet : public engine::Component {
public:
    /// True for the user's pet.
    bool isPlayer = false;

    /// Replaces the model by a copy of the catalogue's pet `val` (0 stands for no pet).
    void SetPetIndex(int val);
    int GetPetIndex() const { return petIndex; }
    /// The model made from the catalogue, or null.
    engine::GameObject* GetSpawnedPet() const { return spawnedPet.get(); }

private:
    int petIndex = 0;
    engine::Ref<engine::GameObject> spawnedPet;
};
