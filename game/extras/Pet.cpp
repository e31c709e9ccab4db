#include "game/extras/Pet.h"
#include "game/progression/GameData.h"

#include "engine/core/Log.h"
#include "engine/core/Prefab.h"

void Pet::SetPetIndex(int val) {
    if (spawnedPet) {
        engine::Destroy(spawnedPet.get());
        spawnedPet = nullptr;
    }
    const PetTemplate* pet = GameData::instance ? GameData::instance->GetPet(val) : nullptr;
    if (pet) {
        spawnedPet = engine::Instantiate(pet->prefab, transform());
    } else {
        engine::Log::Warning("Pet: no pet " + std::to_string(val) + " in the catalogue; " + name() +
                             " shows no model");
    }
    petIndex = val;
}
