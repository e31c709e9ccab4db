/*
 * Checks the catalogue of characters, hoops and pets against a world built anew for each test. A
 * shared helper adds the progression objects, steps the world so they start, and hands back the
 * catalogue that the tests then query. The expectations lean on one numbering: regular items count
 * up from 0 through the common, rare and legendary groups, tour items start at 1000, and an index
 * outside both answers null, or -1 where a price is asked for. The group sizes must also add up to
 * the counts the game state keeps.
 */
#include "content/ProgressionObjects.h"
#include "game/match/PlayerInfo.h"
#include "game/progression/GameData.h"
#include "game/progression/GameStateManager.h"
#include "tests/support/TestWorld.h"

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// The local struct only points at the catalogue, so the returned reference outlives it but holds
// no longer than the caller's TestWorld. The step comes after the construction scope has closed,
// and the catalogue is read only once that step has run.
GameData& StartCatalogue(TestWorld& world) {
    ProgressionObjects objects;
    {
        engine::ConstructionScope build;
        objects = AddProgressionObjects();
    }
    world.Step();
    return *objects.catalogue;
}

} // namespace

TEST(GameData, LookupsCountThroughTheGroupsAndTourItemsFrom1000) {
    TestWorld world;
    GameData& data = StartCatalogue(world);
    // Groups are probed at their first and last index, where an error of one shows: 6 common, 6
    // rare and 4 legendary characters give 0-5, 6-11 and 12-15. Index 16 is the first past them,
    // 1002 the first past the two tour characters.
    const struct {
        int index;
        const CharacterTemplate* expected;
    } characters[] = {
        {0, &data.charactersCommon.front()},
        {5, &data.charactersCommon.back()},
        {6, &data.charactersRare.front()},
        {11, &data.charactersRare.back()},
        {12, &data.charactersLegendary.front()},
        {15, &data.charactersLegendary.back()},
        {16, nullptr},
        {999, nullptr},
        {1000, &data.charactersTour.front()},
        {1001, &data.charactersTour.back()},
        {1002, nullptr},
        {-1, nullptr},
    };
    for (const auto& c : characters) {
        EXPECT_EQ(data.GetCharacter(c.index), c.expected) << "character " << c.index;
    }
    // The hoop groups hold 6, 4 and 2, so their borders fall at 6 and 10 and the first index
    // without a hoop is 12.
    const struct {
        int index;
        const HoopTemplate* expected;
    } hoops[] = {
        {5, &data.hoopsCommon.back()},     {6, &data.hoopsRare.front()},
        {9, &data.hoopsRare.back()},       {10, &data.hoopsLegendary.front()},
        {11, &data.hoopsLegendary.back()}, {12, nullptr},
        {1001, &data.hoopsTour.back()},    {1002, nullptr},
    };
    for (const auto& c : hoops) {
        EXPECT_EQ(data.GetHoop(c.index), c.expected) << "hoop " << c.index;
    }
}

TEST(GameData, TheGroupsMatchTheGameStatesCountsAndEveryItemIsNamedAndDrawn) {
    TestWorld world;
    GameData& data = StartCatalogue(world);
    const GameStateManager& state = *GameStateManager::instance;
    EXPECT_EQ(data.GetCommonCharactersLength(), 6);
    EXPECT_EQ(data.GetRareCharactersLength(), 6);
    EXPECT_EQ(data.GetLegendaryCharactersLength(), 4);
    EXPECT_EQ(data.GetCommonHoopsLength(), 6);
    EXPECT_EQ(data.GetRareHoopsLength(), 4);
    EXPECT_EQ(data.GetLegendaryHoopsLength(), 2);
    EXPECT_EQ(data.GetCommonCharactersLength() + data.GetRareCharactersLength() +
                  data.GetLegendaryCharactersLength(),
              state.numCharacters);
    EXPECT_EQ(data.GetCommonHoopsLength() + data.GetRareHoopsLength() + data.GetLegendaryHoopsLength(),
              state.numHoops);
    EXPECT_EQ(data.GetTourCharactersLength(), state.numTourCharacters);
    EXPECT_EQ(data.GetTourHoopsLength(), state.numTourHoops);
    EXPECT_EQ(data.GetPetsLength(), state.numPets);
    EXPECT_FALSE(world.log().Contains("item counts differ"));

    std::vector<const CatalogueItem*> items;
    for (int i = 0; i < state.numCharacters; ++i) {
        items.push_back(data.GetCharacter(i));
    }
    for (int i = 0; i < state.numHoops; ++i) {
        items.push_back(data.GetHoop(i));
    }
    for (int i = 0; i < 2; ++i) {
        items.push_back(data.GetCharacter(1000 + i));
        items.push_back(data.GetHoop(1000 + i));
    }
    for (int i = 0; i < state.numPets; ++i) {
        items.push_back(data.GetPet(i));
    }
    // A set drops duplicates, so the size comparison after the loop fails as soon as two items
    // share a name, even a hoop and a pet.
    std::set<std::string> names;
    for (const CatalogueItem* item : items) {
        // The assertion ends the test here, because the next line would read through a null
        // pointer.
        ASSERT_NE(item, nullptr);
        EXPECT_FALSE(item->name.empty());
        names.insert(item->name);
        // Pictures hold four bytes per pixel: one of 2 by 3 needs 24.
        for (const PictureRef& icon : {item->icon, item->smallIcon}) {
            ASSERT_NE(icon, nullptr) << item->name;
            EXPECT_EQ(icon->rgba().size(), static_cast<std::size_t>(icon->width * icon->height * 4));
        }
        EXPECT_LT(item->smallIcon->width, item->icon->width);
    }
    EXPECT_EQ(names.size(), items.size()) << "every item has a name of its own";
    EXPECT_EQ(data.GetPet(1)->name, "Pembo");
    EXPECT_EQ(data.GetPet(2)->name, "Quillo");

    for (int m = 0; m < MODIFIER_TYPE_COUNT; ++m) {
        EXPECT_FALSE(data.GetModifierNames(m).empty()) << "modifier " << m;
        ASSERT_NE(data.GetModifierIcon(m), nullptr) << "modifier " << m;
    }
    EXPECT_EQ(data.GetModifierNames(ModifierType::MovingHoop), "Moving Hoop");
    EXPECT_NE(data.GetModifierIcon(ModifierType::Wind)->rgba(),
              data.GetModifierIcon(ModifierType::Glove)->rgba());
    for (const PictureRef& icon :
         {data.GetEmptyCharacterIcon(), data.GetEmptyHoopIcon(), data.GetEmptyPetIcon()}) {
        EXPECT_NE(icon, nullptr);
    }
    ASSERT_NE(data.GetFlag(0), nullptr);
    EXPECT_EQ(state.GetCurrentTour().GetFlagTexture(), data.GetFlag(0)) << "the tour looked its flag up";
    EXPECT_EQ(data.GetFlag(1), nullptr);
}

TEST(GameData, ATemplateBuildsAnObjectCarryingItsDescription) {
    TestWorld world;
    GameData& data = StartCatalogue(world);
    // Index 13 less the 6 common and 6 rare characters leaves 1, the second legendary one.
    const CharacterTemplate* legend = data.GetCharacter(13);
    engine::GameObject* built = engine::Instantiate(legend->prefab);
    ASSERT_NE(built, nullptr);
    auto* info = built->GetComponent<PlayerInfo>();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->name, legend->name);
    EXPECT_EQ(info->icon, legend->icon);
    EXPECT_EQ(built->name(), legend->name);
}

TEST(GameData, PricesAreCopiedFromTheTuningValuesAndAnswerMinusOneOutsideTheTable) {
    TestWorld world;
    GameData& data = StartCatalogue(world);
    // 15 is the last regular character and 11 the last regular hoop, so 16 and 12 are the first
    // indices without a price.
    EXPECT_EQ(data.GetCharacterPriceByIndex(0), 0);
    EXPECT_EQ(data.GetCharacterPriceByIndex(15), 4500);
    EXPECT_EQ(data.GetCharacterPriceByIndex(16), -1);
    EXPECT_EQ(data.GetCharacterPriceByIndex(-1), -1);
    EXPECT_EQ(data.GetHoopPriceByIndex(11), 1675);
    EXPECT_EQ(data.GetHoopPriceByIndex(12), -1);
}
