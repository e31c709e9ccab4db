/*
 * Checks that a shadow stays on the ground below its caster and that its drawn quad grows fainter
 * as the caster rises.
 */
#include "game/extras/Shadow.h"
#include "tests/support/TestWorld.h"

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

TEST(Shadow, FadesWithItsCastersHeightAndStaysUnderIt) {
    TestWorld world;
    engine::GameObject* caster = engine::GameObject::Create("Caster");
    engine::GameObject* object = engine::GameObject::Create("PlayerShadow");
    engine::GameObject* blob = engine::GameObject::Create("Blob", object->transform());
    // The renderer sits on a child and exists before Shadow is added, so the component can find it
    // from its first frame.
    auto* drawn = blob->AddComponent<engine::MeshRenderer>(engine::Mesh::Quad(1.0f, 0.5f),
                                                           std::make_shared<engine::Material>());
    auto* shadow = object->AddComponent<Shadow>();
    world.Step();
    // Without a caster the shadow is parked out of sight.
    EXPECT_EQ(object->transform()->position(), engine::Vector3(1000.0f, 1000.0f, 1000.0f));

    shadow->SetCaster(caster->transform());
    struct Case {
        float height;
        float alpha;
    };
    // The values fit 0.4 * (1 - height / 5) held between 0 and 0.4: height 2.5 gives 0.2, 9 stays
    // at 0 and -1 stays at 0.4.
    for (const Case& c :
         {Case{2.5f, 0.2f}, Case{0.0f, 0.4f}, Case{5.0f, 0.0f}, Case{9.0f, 0.0f}, Case{-1.0f, 0.4f}}) {
        SCOPED_TRACE("height " + std::to_string(c.height));
        caster->transform()->SetPosition({1.5f, c.height, 0.3f});
        world.Step();
        EXPECT_NEAR(drawn->material()->color().a, c.alpha, 1e-5f);
        // Only x follows the caster; its height and its z of 0.3 are both dropped.
        EXPECT_EQ(object->transform()->position(), engine::Vector3(1.5f, 0.0f, 0.0f));
    }
}
