#pragma once

#include "game/extras/ModifierType.h"
#include "game/progression/CityUnlockType.h"

#include <array>
#include <string>
#include <string_view>

/// One city of a tour: its texts, its gold-trophy requirement and count, the modifiers and court look of
/// its matches, and what completing it unlocks.
class City {
public:
    using ModifierTypes = std::array<ModifierType, 3>;

    /// Name and description empty, count 0, requirement 5, Glove, Wind, MovingHoop, court look 1, no unlock.
    City() = default;
    City(std::string name, std::string description, int numGoldTrophiesRequired,
         const ModifierTypes& modifierTypes, int envType, CityUnlockType cityUnlockType, int unlockIndex,
         int curentGoldTrophiesCount);

    const std::string& GetName() const { return name; }
    const std::string& GetDescription() const { return description; }
    int GetNumGoldTrophiesRequired() const { return numGoldTrophiesRequired; }
    int GetCurentGoldTrophiesCount() const { return curentGoldTrophiesCount; }
    const ModifierTypes& GetModifierTypes() const { return modifierTypes; }
    /// index 0 to 2.
    ModifierType GetModifierTypeByIndex(int index) const;
    int GetEnvType() const { return envType; }
    CityUnlockType GetCityUnlockType() const { return cityUnlockType; }
    int GetUnlockIndex() const { return unlockIndex; }

    /// Adds gold trophies, keeping the count within 0 and the requirement; true once the requirement is met.
    bool AddGoldTrophies(int value);

    /// The ten fields joined with "#".
    std::string GetStoredCityString() const;
    /// Reads a city string. A string with missing fields, text where a number belongs or numbers no city
    /// can hold is refused: the city stays as it was, false is returned and `problem` says why.
    bool SetValuesFromStoredString(std::string_view stored, std::string* problem = nullptr);

private:
    static ModifierType GetModifierTypeFromString(std::string_view enumString);
    static CityUnlockType GetCityUnlockTypeFromString(std::string_view enumString);

    std::string name;
    std::string description;
    int curentGoldTrophiesCount = 0;
    int numGoldTrophiesRequired = 5;
    ModifierTypes modifierTypes{ModifierType::Glove, ModifierType::Wind, ModifierType::MovingHoop};
    int envType = 1;
    CityUnlockType cityUnlockType = CityUnlockType::None;
    int unlockIndex = -1;
};
