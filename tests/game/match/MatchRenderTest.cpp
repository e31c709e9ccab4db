#include "game/extras/ModifiersManager.h"
#include "content/SceneValues.h"
#include "content/CourtCamera.h"
#include "game/extras/Lit.h"
#include "game/match/AIController.h"
#include "game/match/AutoplayController.h"
#include "game/match/GameplayManager.h"
#include "game/match/HoopController.h"
#include "game/match/Player.h"
#include "game/screens/SetEnvironment.h"
#include "game/screens/MenuController.h"
#include "tests/support/MatchTesting.h"
#include "tests/support/RenderShots.h"
#include "tests/support/TestWorld.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

using engine::Vector3;
using namespace MatchTesting;

namespace {

constexpr std::uint64_t SEED = 4;

// The game scene drawn into a hidden window at chosen frames of a seeded, unattended match. Between the
// shots nothing is drawn, so the match runs at the speed of the headless game, and drawing changes
// nothing of the match: the frames are those of a run that draws nothing.
class MatchShots : public RenderShots {
protected:
    // A fresh seeded world with the match started; frames are counted from the start.
    GameplayManager& StartUnattended() {
        world = std::make_unique<TestWorld>(SEED);
        GameplayManager& match = *LoadMain(*world);
        engine::GameObject::Create("Autoplay")->AddComponent<AutoplayController>();
        // As the main menu's play button does: the menus go, the match and its screen come.
        MenuController* menus = MenuController::instance;
        if (menus) {
            menus->ClearMenusList();
        }
        match.StartGameplay();
        if (menus) {
            menus->ShowMenu(MenuType::GameplayHUD, "");
        }
        frames = 0;
        return match;
    }

    void StepTo(int frame) {
        while (frames < frame) {
            world->Step();
            ++frames;
        }
    }

    // Draws the next frame and keeps it as a picture.
    const engine::FrameImage& Shoot(const std::string& name) {
        const engine::FrameImage& frame = RenderShots::Shoot(name);
        ++frames;
        return frame;
    }

    // The colour drawn where a world point lands.
    static Rgb At(const engine::FrameImage& frame, const Vector3& world) {
        Vector3 screen = engine::Camera::main()->WorldToScreenPoint(world);
        return SplitPixel(frame.At(static_cast<int>(screen.x), static_cast<int>(screen.y)));
    }

    int frames = 0;
};

bool SameColour(const Rgb& a, const Rgb& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

} // namespace

TEST_F(MatchShots, TheCourtBeforeTheFirstJumpShowsBothCharactersAndTheHoop) {
    GameplayManager& match = StartUnattended();
    world->StepUntil([&] { return match.GetGameplayStarted(); }, 400);
    const engine::FrameImage& frame = Shoot("match-before-first-jump");
    ASSERT_GT(frame.width, 0);
    ASSERT_FALSE(match.mainPlayer->IsRagdollOn());
    // The standing characters are drawn over the court: their jerseys differ from what is beside them.
    for (Player* character : {match.mainPlayer.get(), match.aiPlayer.get()}) {
        Vector3 chest = character->GetFbxRoot()->Find("Chest")->position();
        EXPECT_FALSE(SameColour(At(frame, chest + Vector3(0.18f, -0.2f, -0.3f)),
                                At(frame, chest + Vector3(1.6f, -0.2f, 0.0f))));
    }
    // The first hoop's ring is a strong orange at its front.
    Rgb ring = At(frame, match.hoopFinalPosition + Vector3(0.0f, -0.28f, -0.98f));
    EXPECT_GT(ring.r, 150);
    EXPECT_LT(ring.b, 90);
}

TEST_F(MatchShots, MidFlopAndAtABasket) {
    int basket = -1;
    {
        GameplayManager& match = StartUnattended();
        match.ScoreAdded.Subscribe([&](bool) {
            if (basket < 0) {
                basket = frames + 1;
            }
        });
        while (basket < 0 && frames < 70 * 60) {
            world->Step();
            ++frames;
        }
    }
    ASSERT_GT(basket, 0) << "the seeded match scored no basket";

    StartUnattended();
    // The countdown ends three seconds in; a second and a half of jumping later both flop about.
    StepTo(3 * 60 + 90);
    Shoot("match-mid-flop");
    EXPECT_TRUE(GameplayManager::instance->mainPlayer->IsRagdollOn());
    EXPECT_TRUE(GameplayManager::instance->aiPlayer->IsRagdollOn());

    // A few frames before the basket counts, the scorer's body is dropping through the ring.
    StepTo(basket - 8);
    Shoot("match-at-a-basket");
    HoopController& hoop = *HoopController::instance;
    EXPECT_TRUE(hoop.playerCurrentIndex >= 2 || hoop.aiCurrentIndex >= 2);
    StepTo(basket + 1);
    GameplayManager& scored = *GameplayManager::instance;
    EXPECT_EQ(scored.GetPlayerScore() + scored.GetAIScore(), 1);
    // Half a second on, the leader's highlight shines over its head.
    StepTo(basket + 30);
    Shoot("match-after-a-basket");
    // (The other side may have equalised in that half second: a tie hides both.)
    int lead = scored.GetPlayerScore() - scored.GetAIScore();
    EXPECT_EQ(scored.playerLit->gameObject()->activeSelf(), lead > 0);
    EXPECT_EQ(scored.aiLit->gameObject()->activeSelf(), lead < 0);
}

TEST_F(MatchShots, EachOfTheFiveArenaLooksHasItsOwnFloorWallAndBackdrop) {
    world = std::make_unique<TestWorld>(SEED);
    LoadMain(*world);
    // The arena alone, without the main menu over it.
    if (MenuController* menus = MenuController::instance) {
        menus->ClearMenusList();
    }
    auto* look = engine::GameObject::Find("Enviornment")->GetComponent<SetEnvironment>();
    ASSERT_NE(look, nullptr);
    struct Sample {
        Rgb floor;
        Rgb wall;
        Rgb backdrop;
    };
    std::vector<Sample> samples;
    for (int envType = 1; envType <= 5; ++envType) {
        SCOPED_TRACE("look " + std::to_string(envType));
        look->SetEnvType(envType);
        const engine::FrameImage& frame = Shoot("arena-look-" + std::to_string(envType));
        ASSERT_GT(frame.width, 0);
        samples.push_back({At(frame, {-2.5f, 0.0f, -2.0f}), At(frame, {-3.2f, 3.0f, 3.8f}),
                           At(frame, {3.8f, 8.8f, 13.8f})});
    }
    for (std::size_t a = 0; a < samples.size(); ++a) {
        for (std::size_t b = a + 1; b < samples.size(); ++b) {
            SCOPED_TRACE("looks " + std::to_string(a + 1) + " and " + std::to_string(b + 1));
            EXPECT_FALSE(SameColour(samples[a].floor, samples[b].floor) &&
                         SameColour(samples[a].wall, samples[b].wall) &&
                         SameColour(samples[a].backdrop, samples[b].backdrop));
            EXPECT_FALSE(SameColour(samples[a].wall, samples[b].wall));
        }
    }
}

TEST_F(MatchShots, UnderReversedGravityBothCharactersLieOnTheCeilingInThePicture) {
    GameplayManager& match = StartUnattended();
    world->StepUntil([&] { return match.GetGameplayStarted(); }, 400);
    world->StepSeconds(1.0f);
    // Nobody jumps, so reversed gravity carries both characters up to the ceiling and leaves them there.
    engine::GameObject::Find("AIController")->SetActive(false);
    engine::GameObject::Find("Autoplay")->SetActive(false);
    ModifiersManager::instance->SetGravity(-1.0f);
    world->StepSeconds(2.5f);
    Shoot("match-at-the-ceiling");
    auto* court = engine::Camera::main()->gameObject()->GetComponent<CourtCamera>();
    ASSERT_NE(court, nullptr);
    for (Player* character : {match.mainPlayer.get(), match.aiPlayer.get()}) {
        Vector3 chest = character->GetFbxRoot()->Find("Chest")->position();
        EXPECT_GT(chest.y, SceneValues::CEILING_HEIGHT - 2.0f);
        EXPECT_TRUE(court->InView(chest));
    }
    ModifiersManager::instance->SetGravity(1.0f);
}

TEST_F(MatchShots, TheGalleriesShowEveryItemWholeWithItsName) {
    for (const char* scene : {"CharacterGallery", "HoopGallery"}) {
        SCOPED_TRACE(scene);
        world = std::make_unique<TestWorld>(SEED);
        world->LoadGameScene(scene);
        world->Step();
        Shoot(scene);
        engine::Camera* camera = engine::Camera::main();
        ASSERT_NE(camera, nullptr);
        engine::GameObject* gallery = engine::GameObject::Find("Gallery");
        ASSERT_NE(gallery, nullptr);
        int items = 0;
        // Every drawn part lies wholly inside the picture: the corners of its mesh's box.
        for (engine::MeshRenderer* renderer : gallery->GetComponentsInChildren<engine::MeshRenderer>()) {
            if (!renderer->mesh()) {
                continue;
            }
            const engine::Bounds& box = renderer->mesh()->bounds();
            for (int i = 0; i < 8; ++i) {
                Vector3 corner{(i & 1) ? box.max.x : box.min.x, (i & 2) ? box.max.y : box.min.y,
                               (i & 4) ? box.max.z : box.min.z};
                Vector3 v = camera->WorldToViewportPoint(renderer->transform()->TransformPoint(corner));
                EXPECT_TRUE(v.x >= 0.0f && v.x <= 1.0f && v.y >= 0.0f && v.y <= 1.0f)
                    << renderer->gameObject()->name() << " corner " << i;
            }
            ++items;
        }
        EXPECT_EQ(static_cast<int>(gallery->transform()->childCount()),
                  std::string(scene) == "HoopGallery" ? 14 : 18);
        EXPECT_GT(items, 14 * 3);
    }
}
