/*
 * Keeps a city's trophy count within its requirement and turns the city into one line of text and
 * back. Writing joins the fields in a fixed order; reading splits the text, checks the numbers and
 * only then assigns, so the two must change together. Modifiers are stored by name, the unlock
 * type by its number.
 */
#include "game/progression/City.h"
#include "game/util/MyMath.h"
#include "game/progression/StoredText.h"

#include "engine/core/Assert.h"

#include <algorithm>
#include <optional>

namespace {

// Name, description, count, requirement, three modifiers, court look, unlock type and unlock
// index. The refusal message in SetValuesFromStoredString spells the 10 out on its own.
constexpr int CITY_FIELD_COUNT = 10;
// The court has five looks.
constexpr int MIN_ENV_TYPE = 1;
constexpr int MAX_ENV_TYPE = 5;

// A number outside the enumeration is stored as no modifier.
const char* StoredModifierName(ModifierType type) {
    int index = static_cast<int>(type);
    return MODIFIER_TYPE_NAMES[index > 0 && index < MODIFIER_TYPE_COUNT ? index : 0];
}

void Report(std::string* problem, std::string text) {
    if (problem) {
        *problem = std::move(text);
    }
}

} // namespace

City::City(std::string name, std::string description, int numGoldTrophiesRequired,
           const ModifierTypes& modifierTypes, int envType, CityUnlockType cityUnlockType, int unlockIndex,
           int curentGoldTrophiesCount)
    : name(std::move(name)), description(std::move(description)),
      curentGoldTrophiesCount(curentGoldTrophiesCount), numGoldTrophiesRequired(numGoldTrophiesRequired),
      modifierTypes(modifierTypes), envType(envType), cityUnlockType(cityUnlockType),
      unlockIndex(unlockIndex) {}

ModifierType City::GetModifierTypeByIndex(int index) const {
    ENGINE_ASSERT(index >= 0 && index < 3, "a city has three modifier slots");
    // Repeats the asserted range, so the array is not indexed outside its three slots even where
    // the assertion lets the program go on.
    if (index < 0 || index >= 3) {
        return ModifierType::None;
    }
    return modifierTypes[static_cast<std::size_t>(index)];
}

bool City::AddGoldTrophies(int value) {
    // With a requirement of 5 and a count of 4, adding 3 gives 7, which is cut to 5, and the call
    // returns true; adding -9 gives -5, which is cut to 0. std::clamp needs a requirement of at
    // least 0.
    curentGoldTrophiesCount =
        std::clamp(MyMath::SaturatingAdd(curentGoldTrophiesCount, value), 0, numGoldTrophiesRequired);
    return curentGoldTrophiesCount >= numGoldTrophiesRequired;
}

std::string City::GetStoredCityString() const {
    // The texts go in as they are, so name and description must not contain "#": one would add an
    // eleventh field.
    std::string text = name;
    text += '#';
    text += description;
    text += '#';
    text += std::to_string(curentGoldTrophiesCount);
    text += '#';
    text += std::to_string(numGoldTrophiesRequired);
    for (ModifierType type : modifierTypes) {
        text += '#';
        text += StoredModifierName(type);
    }
    text += '#';
    text += std::to_string(envType);
    text += '#';
    text += std::to_string(static_cast<int>(cityUnlockType));
    text += '#';
    text += std::to_string(unlockIndex);
    return text;
}

bool City::SetValuesFromStoredString(std::string_view stored, std::string* problem) {
    std::vector<std::string_view> parts = StoredText::Split(stored, '#');
    if (parts.size() != CITY_FIELD_COUNT) {
        Report(problem, "a city has " + std::to_string(parts.size()) + " fields instead of 10");
        return false;
    }
    std::optional<int> count = StoredText::ParseInt(parts[2]);
    std::optional<int> required = StoredText::ParseInt(parts[3]);
    std::optional<int> env = StoredText::ParseInt(parts[7]);
    std::optional<int> unlock = StoredText::ParseInt(parts[9]);
    if (!count || !required || !env || !unlock) {
        Report(problem, "the city " + std::string(parts[0]) + " has text where a number belongs");
        return false;
    }
    // A count equal to the requirement is accepted, since that is a completed city. This is the
    // last refusal; the members are assigned only below it.
    if (*required < 1 || *count < 0 || *count > *required || *env < MIN_ENV_TYPE || *env > MAX_ENV_TYPE) {
        Report(problem, "the city " + std::string(parts[0]) + " holds numbers no city can have");
        return false;
    }
    name = std::string(parts[0]);
    description = std::string(parts[1]);
    curentGoldTrophiesCount = *count;
    numGoldTrophiesRequired = *required;
    for (std::size_t i = 0; i < modifierTypes.size(); ++i) {
        // Parts 4 to 6. An unknown modifier name reads as None and does not refuse the city.
        modifierTypes[i] = GetModifierTypeFromString(parts[4 + i]);
    }
    envType = *env;
    cityUnlockType = GetCityUnlockTypeFromString(parts[8]);
    unlockIndex = *unlock;
    return true;
}

ModifierType City::GetModifierTypeFromString(std::string_view enumString) {
    // Starts at 1 because the return below already covers 0, None.
    for (int index = 1; index < MODIFIER_TYPE_COUNT; ++index) {
        if (enumString == MODIFIER_TYPE_NAMES[index]) {
            return static_cast<ModifierType>(index);
        }
    }
    return ModifierType::None;
}

CityUnlockType City::GetCityUnlockTypeFromString(std::string_view enumString) {
    if (enumString == "0") {
        return CityUnlockType::None;
    }
    if (enumString == "2") {
        return CityUnlockType::Hoop;
    }
    // "1" and any text the game never writes read as a character unlock.
    return CityUnlockType::Character;
}
