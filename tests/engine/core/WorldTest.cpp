#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

// Freeing a hierarchy must not reach into a parent already freed: under AddressSanitizer a child freed
// after its parent (they go in creation order) showed up as a use after free.
TEST(World, FreesAHierarchyWhateverOrderItsObjectsWereMadeIn) {
    TestWorld world;
    engine::GameObject* parent = engine::GameObject::Create("Parent");
    engine::GameObject* child = engine::GameObject::Create("Child", parent->transform());
    engine::GameObject* grandchild = engine::GameObject::Create("Grandchild", child->transform());
    engine::GameObject* early = engine::GameObject::Create("Early");
    engine::GameObject* late = engine::GameObject::Create("Late", parent->transform());
    early->transform()->SetParent(late->transform());
    engine::Ref<engine::GameObject> refs[] = {parent, child, grandchild, early, late};

    engine::Destroy(parent);
    world.Step();
    for (const auto& ref : refs) {
        EXPECT_FALSE(ref);
    }
    EXPECT_TRUE(engine::World::Get().objects().empty());

    // Tearing the whole scene down takes the same path.
    engine::GameObject* root = engine::GameObject::Create("Root");
    engine::GameObject::Create("Leaf", root->transform());
    engine::App::Reset();
    EXPECT_TRUE(engine::World::Get().objects().empty());
}

// A game that quits starts over in the same process: everything goes, kept objects too, and the scene it was
// asked for is built afresh, with the quit request dropped.
TEST(World, RestartBuildsTheSceneAfreshAndDropsTheQuit) {
    TestWorld world;
    int builds = 0;
    engine::SceneManager::RegisterScene("Start", [&builds] {
        ++builds;
        engine::GameObject::Create("Fresh");
    });
    engine::SceneManager::LoadScene("Start");
    engine::GameObject* kept = engine::GameObject::Create("Kept");
    engine::DontDestroyOnLoad(kept);
    engine::Ref<engine::GameObject> keptRef = kept;
    engine::Ref<engine::GameObject> freshRef = engine::GameObject::Find("Fresh");
    engine::App::Quit();

    engine::App::Restart("Start");

    EXPECT_FALSE(engine::App::quitRequested());
    EXPECT_FALSE(keptRef);
    EXPECT_FALSE(freshRef);
    EXPECT_EQ(builds, 2);
    EXPECT_NE(engine::GameObject::Find("Fresh"), nullptr);
}
