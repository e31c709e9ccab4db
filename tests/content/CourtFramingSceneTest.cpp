/*
 * Checks that the camera keeps what matters in the picture: the play area on several screen
 * shapes, both characters during automatic play, and each gallery's items. Points are judged in
 * viewport coordinates, where 0 to 1 spans the screen, or by the court camera's own InView. Where
 * a body may leave the picture, the tests compare InView with the edge marker of that side. Each
 * screen shape and each seed gets a fresh TestWorld, so no case inherits the scene of another.
 */
#include "content/CourtCamera.h"
#include "content/EdgeMarker.h"
#include "content/SceneValues.h"

#include "game/match/AutoplayController.h"
#include "game/match/GameplayManager.h"
#include "game/match/Player.h"
#include "tests/support/MatchTesting.h"
#include "tests/support/TestWorld.h"

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

using engine::Vector3;
using namespace MatchTesting;
namespace sv = SceneValues;

namespace {

// Null when the object or its component is absent, so that a test can stop at an assertion and not
// crash inside a lookup.
CourtCamera* Court() {
    engine::GameObject* camera = engine::GameObject::Find("Main Camera");
    return camera ? camera->GetComponent<CourtCamera>() : nullptr;
}

EdgeMarker* Marker(const char* name) {
    engine::GameObject* object = engine::GameObject::Find(name);
    return object ? object->GetComponent<EdgeMarker>() : nullptr;
}

} // namespace

TEST(CourtFramingScene, ThePlayAreaShowsBelowTheTopBarOnEveryScreenShape) {
    struct Case {
        int width;
        int height;
    };
    // Tall phones, the usual 9:16, a desktop frame, a tablet and a wide window.
    const Case cases[] = {{540, 1170}, {540, 960}, {1080, 1920}, {600, 900}, {768, 1024}, {1280, 720}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        TestWorld world;
        // Set before the scene loads, so that the court is fitted to this shape from the start.
        engine::Screen::Set(c.width, c.height, 0.0f);
        LoadMain(world);
        CourtCamera* court = Court();
        ASSERT_NE(court, nullptr);
        auto* camera = court->gameObject()->GetComponent<engine::Camera>();
        float top = 0.0f;
        float widest = 0.0f;
        // The court's sides stand at the faces of the play area, fitted to the screen.
        float side = engine::GameObject::Find("Bounds")->transform()->localScale().x / 2.0f;
        // The three low bits of i choose the sides in x, y and z, which gives the eight corners: i
        // = 5 is the right side, the floor and z = 0.9.
        for (int i = 0; i < 8; ++i) {
            Vector3 corner{(i & 1) ? side : -side, (i & 2) ? sv::CEILING_HEIGHT : 0.0f,
                           (i & 4) ? 0.9f : -0.9f};
            EXPECT_TRUE(court->InView(corner)) << "corner " << corner.x << " " << corner.y << " " << corner.z;
            Vector3 v = camera->WorldToViewportPoint(corner);
            top = std::max(top, v.y);
            // Turns the distance from the middle into a share of the half width: 0 is the centre,
            // 1 the screen's edge, and a v.x of 0.95 gives 0.9.
            widest = std::max(widest, std::abs(v.x - 0.5f) * 2.0f);
        }
        EXPECT_LE(top, 1.0f - sv::TOP_BAR_SHARE);
        // Fitted, not merely far away: the court fills the screen's width or the band's height.
        EXPECT_TRUE(widest > 0.9f || top > 0.8f) << "widest " << widest << " top " << top;
    }
}

// Both characters stay in the picture: every body of both is on screen below the top bar, or the side's
// edge marker shows where it went.
TEST(CourtFramingScene, EveryBodyShowsOrItsMarkerDoesInThirtySecondsOfPlay) {
    // Counted across all seeds, so that the last check proves the loops ran in full: 10 seeds of
    // 300 samples make 3000.
    int samples = 0;
    for (std::uint64_t seed = 1; seed <= 10; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        TestWorld world(seed);
        GameplayManager& match = *LoadMain(world);
        // Supplies the taps, so the characters move about without a player.
        engine::GameObject::Create("Autoplay")->AddComponent<AutoplayController>();
        StartPlay(world);
        CourtCamera* court = Court();
        ASSERT_NE(court, nullptr);
        struct Side {
            Player* player;
            EdgeMarker* marker;
        };
        const Side sides[] = {{match.mainPlayer.get(), Marker("PlayerEdgeMarker")},
                              {match.aiPlayer.get(), Marker("AIEdgeMarker")}};
        int outOfView = 0;
        for (int sample = 0; sample < 300; ++sample) {
            // 300 samples of 6 steps are 1800 steps, the thirty seconds of the test's name at 60
            // steps a second.
            world.Step(6);
            ++samples;
            for (const Side& side : sides) {
                ASSERT_NE(side.marker, nullptr);
                bool allShow = true;
                for (auto* body :
                     side.player->GetFbxRoot()->gameObject()->GetComponentsInChildren<engine::Rigidbody>()) {
                    // One hidden body is enough to make the whole side count as out of view, as
                    // the marker stands for the side and not for a single limb.
                    allShow = allShow && court->InView(body->position());
                }
                outOfView += allShow ? 0 : 1;
                EXPECT_TRUE(allShow || side.marker->IsShown()) << "sample " << sample;
                // The marker is for bodies out of the picture only.
                EXPECT_FALSE(allShow && side.marker->IsShown()) << "sample " << sample;
            }
        }
        // Stricter than the checks in the loop, which accept a body out of view while its marker
        // shows: with these seeds no body may leave the picture at all.
        EXPECT_EQ(outOfView, 0) << "bodies left the picture";
    }
    EXPECT_EQ(samples, 3000);
}

// Narrows the camera's field of view to push the standing characters out of the picture, then
// restores it, so the marker is seen going on and off without anyone having to move.
TEST(CourtFramingScene, TheMarkerShowsOnlyWhileABodyIsOutOfThePicture) {
    TestWorld world(3);
    LoadMain(world);
    StartPlay(world);
    CourtCamera* court = Court();
    ASSERT_NE(court, nullptr);
    auto* camera = court->gameObject()->GetComponent<engine::Camera>();
    world.Step();
    EXPECT_FALSE(Marker("PlayerEdgeMarker")->IsShown());
    // Zoomed in on the hoop, both characters standing on the floor are out of the picture.
    camera->fieldOfView = 8.0f;
    // The marker is read only after a step, which lets the scene respond to the new field of view.
    world.Step();
    EXPECT_TRUE(Marker("PlayerEdgeMarker")->IsShown());
    EXPECT_TRUE(Marker("AIEdgeMarker")->IsShown());
    // The marker's place is read through the narrowed camera, so this must come before the field
    // of view is restored.
    Vector3 at = camera->WorldToViewportPoint(Marker("AIEdgeMarker")->marker->transform()->position());
    EXPECT_GT(at.x, 0.5f) << "the AI stands right of the hoop";
    EXPECT_GE(at.y, 0.0f);
    camera->fieldOfView = sv::CAMERA_FIELD_OF_VIEW;
    world.Step();
    EXPECT_FALSE(Marker("AIEdgeMarker")->IsShown());
}

TEST(CourtFramingScene, TheGalleriesShowEveryItemWholeOnEveryScreenShape) {
    struct Case {
        int width;
        int height;
    };
    const Case cases[] = {{540, 1170}, {540, 960}, {768, 1024}, {1280, 720}};
    for (const char* scene : {"CharacterGallery", "HoopGallery"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(scene) + " " + std::to_string(c.width) + "x" + std::to_string(c.height));
            TestWorld world;
            engine::Screen::Set(c.width, c.height, 0.0f);
            world.LoadGameScene(scene);
            world.Step();
            engine::Camera* camera = engine::Camera::main();
            engine::GameObject* gallery = engine::GameObject::Find("Gallery");
            ASSERT_NE(camera, nullptr);
            ASSERT_NE(gallery, nullptr);
            // Counts corners and not items, so one item wholly outside adds at least 8.
            int outside = 0;
            for (engine::MeshRenderer* renderer : gallery->GetComponentsInChildren<engine::MeshRenderer>()) {
                // A renderer without a mesh has no bounds to test.
                if (!renderer->mesh()) {
                    continue;
                }
                // The box is in the mesh's own space, so each corner goes through the renderer's
                // transform before the camera projects it. Testing box corners is stricter than
                // testing the shape, which may not fill its box.
                const engine::Bounds& box = renderer->mesh()->bounds();
                for (int i = 0; i < 8; ++i) {
                    Vector3 corner{(i & 1) ? box.max.x : box.min.x, (i & 2) ? box.max.y : box.min.y,
                                   (i & 4) ? box.max.z : box.min.z};
                    Vector3 v = camera->WorldToViewportPoint(renderer->transform()->TransformPoint(corner));
                    outside += (v.x >= 0.0f && v.x <= 1.0f && v.y >= 0.0f && v.y <= 1.0f) ? 0 : 1;
                }
            }
            EXPECT_EQ(outside, 0);
        }
    }
}
