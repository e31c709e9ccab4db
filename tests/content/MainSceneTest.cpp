/*
 * Boots the game in a test world to check that loading Main leaves its progression singletons
 * ready and the tournament stored, then loads the scene again to see which objects are replaced
 * and which survive. A second test walks the arena textures through the change from pending to
 * made. Each test builds its own TestWorld.
 */
#include "game/progression/GameData.h"
#include "game/progression/GameStateManager.h"
#include "game/progression/GameTuningValues.h"
#include "game/services/AdsManager.h"
#include "game/services/AnalyticsManager.h"
#include "tests/support/TestWorld.h"

#include "content/ArtTextures.h"
#include "engine/render/Texture.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/StoredSettings.h"

#include <gtest/gtest.h>

TEST(MainScene, BootLoadsMainWhoseProgressionObjectsStartInOrderAndLoadTheStore) {
    TestWorld world;
    world.LoadGameScene("Boot");
    world.Step(3);
    EXPECT_EQ(engine::SceneManager::activeSceneName(), "Main");
    for (const char* name : {"GameTuningValues", "GameData", "GameStateManager", "Services"}) {
        EXPECT_NE(engine::GameObject::Find(name), nullptr) << name;
    }
    // These are ASSERTs because the lines below dereference the pointers, and a null one would
    // crash the run.
    ASSERT_NE(GameTuningValues::instance, nullptr);
    ASSERT_NE(GameData::instance, nullptr);
    ASSERT_NE(GameStateManager::instance, nullptr);
    // Each started after the one it reads from.
    EXPECT_EQ(GameData::instance->GetCharacterPriceByIndex(15), 4500);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(GameStateManager::instance->GetCurrentTournament().GetAINameByIndex(i).empty());
    }
    EXPECT_FALSE(world.log().Contains("have not started"));
    EXPECT_EQ(engine::StoredSettings::GetString("currentTournamentName"), "NEW YORK CITY");
    EXPECT_EQ(AdsManager::instance->GetBannerLoadRequests(), 1);

    // Loading Main again builds its objects afresh; the services object stays the same one.
    AnalyticsManager* analytics = AnalyticsManager::instance;
    // A Ref tests false once its object is destroyed, so this one, taken before the reload, shows
    // whether the old manager went.
    engine::Ref<GameStateManager> before = GameStateManager::instance;
    engine::SceneManager::LoadScene("Main");
    world.Step(2);
    EXPECT_NE(GameStateManager::instance, nullptr);
    EXPECT_FALSE(before) << "the first game state went with its scene";
    EXPECT_EQ(AnalyticsManager::instance, analytics);
    // The log spans both loads, so a second draw after the reload would make this 2.
    EXPECT_EQ(world.log().Count("Setting for a tournament"), 1) << "the stored pet draw is kept";
}

TEST(MainScene, TheArenaLooksAreMadeWhenFirstAskedAndAreOpaqueAsPromised) {
    TestWorld world;
    for (int look = 1; look <= 5; ++look) {
        SCOPED_TRACE(look);
        auto color = engine::Color::Hex(0x3949AB);
        for (const auto& texture : {ArtTextures::Backdrop(look), ArtTextures::Planks(color, color),
                                    ArtTextures::WallPanels(color), ArtTextures::Boards(color, color)}) {
            // The order matters: opacity is asked while the texture is pending, and again once
            // width() has caused it to be made. Planks gets the same colour in all five rounds, so
            // each call must hand back a texture not yet made.
            ASSERT_TRUE(texture->pending());
            EXPECT_FALSE(texture->HasTransparency());
            EXPECT_GT(texture->width(), 1);
            EXPECT_FALSE(texture->pending());
            EXPECT_FALSE(texture->HasTransparency()) << texture->name;
        }
    }
}
