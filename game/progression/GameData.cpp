/*
 * Holds the item lists of one shared object and answers lookups by index in them. Awake publishes
 * the object, and Start copies the price tables, so GameTuningValues must have set its own
 * instance by then. Lookups test the index first and answer one outside the range with null, -1 or
 * an empty name.
 */
#include "game/progression/GameData.h"
#include "game/progression/GameTuningValues.h"

#include "engine/core/Assert.h"
#include "engine/core/Log.h"

GameData* GameData::instance = nullptr;

namespace {

// Common, rare and legendary groups, counted through in this order; 1000 and up names a tour item.
template <class Item>
const Item* FindByIndex(int index, const std::vector<Item>& common, const std::vector<Item>& rare,
                        const std::vector<Item>& legendary, const std::vector<Item>& tour) {
    // 1002 is tour item 2. This test comes first, so regular indices have to stay below 1000.
    if (index >= GameData::TOUR_INDEX_BASE) {
        std::size_t i = static_cast<std::size_t>(index - GameData::TOUR_INDEX_BASE);
        return i < tour.size() ? &tour[i] : nullptr;
    }
    if (index < 0) {
        return nullptr;
    }
    std::size_t i = static_cast<std::size_t>(index);
    for (const std::vector<Item>* group : {&common, &rare, &legendary}) {
        if (i < group->size()) {
            return &(*group)[i];
        }
        // With 6 common and 6 rare items, index 8 misses the common group, becomes 2 and finds the
        // third rare item.
        i -= group->size();
    }
    return nullptr;
}

int PriceAt(const std::vector<int>& prices, int index) {
    if (index < 0 || index >= static_cast<int>(prices.size())) {
        return -1;
    }
    return prices[static_cast<std::size_t>(index)];
}

// GetModifierNames returns a reference, so its empty answer has to outlive the call.
const std::string NO_NAME;

} // namespace

void GameData::Awake() {
    instance = this;
}

void GameData::Start() {
    if (!GameTuningValues::instance) {
        engine::Log::Error("GameData: the tuning values have not started; no prices are known");
        // The price tables stay as they were; while they are empty, each price lookup gives -1.
        return;
    }
    characterPrices = GameTuningValues::instance->GetCharacterPrices();
    hoopPrices = GameTuningValues::instance->GetHoopPrices();
}

void GameData::OnDestroy() {
    // Another object may have taken the instance over since; its claim must survive the end of
    // this one.
    if (instance == this) {
        instance = nullptr;
    }
}

// The pointer leads into one of the catalogue's vectors, so adding items to that vector can leave
// it dangling.
const CharacterTemplate* GameData::GetCharacter(int index) const {
    return FindByIndex(index, charactersCommon, charactersRare, charactersLegendary, charactersTour);
}

const HoopTemplate* GameData::GetHoop(int index) const {
    return FindByIndex(index, hoopsCommon, hoopsRare, hoopsLegendary, hoopsTour);
}

const PetTemplate* GameData::GetPet(int index) const {
    ENGINE_ASSERT(index >= 0 && index < GetPetsLength(), "pet index outside the catalogue");
    if (index < 0 || index >= GetPetsLength()) {
        return nullptr;
    }
    return &pets[static_cast<std::size_t>(index)];
}

PictureRef GameData::GetFlag(int index) const {
    if (index < 0 || index >= static_cast<int>(flags.size())) {
        return nullptr;
    }
    return flags[static_cast<std::size_t>(index)];
}

PictureRef GameData::GetModifierIcon(int index) const {
    ENGINE_ASSERT(index >= 0 && index < MODIFIER_TYPE_COUNT, "modifier outside ModifierType");
    if (index < 0 || index >= MODIFIER_TYPE_COUNT) {
        return nullptr;
    }
    return modifierIcons[static_cast<std::size_t>(index)];
}

const std::string& GameData::GetModifierNames(int index) const {
    ENGINE_ASSERT(index >= 0 && index < MODIFIER_TYPE_COUNT, "modifier outside ModifierType");
    if (index < 0 || index >= MODIFIER_TYPE_COUNT) {
        return NO_NAME;
    }
    return modifierNames[static_cast<std::size_t>(index)];
}

int GameData::GetCharacterPriceByIndex(int index) const {
    return PriceAt(characterPrices, index);
}

int GameData::GetHoopPriceByIndex(int index) const {
    return PriceAt(hoopPrices, index);
}
