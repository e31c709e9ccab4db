/*
 * Runs small display components in a bare test world and checks their motion over time. The first
 * test samples a sparkle, a glow, a shine and a spinner frame by frame and compares the extremes
 * with their ranges. The second follows the splash screen, whose life depends on static
 * GameController fields and on whether a GameController object exists when the match object
 * starts.
 */
#include "game/screens/DisplayComponents.h"

#include "game/match/GameController.h"
#include "game/match/GameplayManager.h"
#include "tests/support/TestWorld.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RawImage.h"

#include <gtest/gtest.h>

#include <algorithm>

TEST(DisplayComponents, SparklesGlowAndShineStayInTheirRanges) {
    TestWorld world;
    engine::GameObject* canvas = engine::GameObject::CreateUI("Canvas");
    canvas->AddComponent<engine::Canvas>();
    engine::GameObject* sparkleObject = engine::GameObject::CreateUI("Sparkle", canvas->transform());
    sparkleObject->AddComponent<Sparkle>();
    engine::GameObject* glowObject = engine::GameObject::CreateUI("Glow", canvas->transform());
    auto* glowImage = glowObject->AddComponent<engine::RawImage>();
    glowObject->AddComponent<PanelGlow>();
    engine::GameObject* shineObject = engine::GameObject::CreateUI("Shine", canvas->transform());
    shineObject->AddComponent<ShineLine>();
    engine::GameObject* spinner = engine::GameObject::CreateUI("Spinner", canvas->transform());
    spinner->AddComponent<RotateElement>();

    // Each extreme starts beyond the far side of its range, so the first frame replaces it. The
    // checks after the loop work in pairs: one keeps the value inside its range, the other proves
    // that it came close to the end.
    float smallest = 10.0f, biggest = 0.0f, dimmest = 1.0f, brightest = 0.0f, leftmost = 100.0f,
          rightmost = -100.0f;
    int wraps = 0;
    float lastX = -1000.0f;
    for (int frame = 0; frame < 240; ++frame) {
        world.Step();
        float s = sparkleObject->transform()->localScale().x;
        smallest = std::min(smallest, s);
        biggest = std::max(biggest, s);
        dimmest = std::min(dimmest, glowImage->color.a);
        brightest = std::max(brightest, glowImage->color.a);
        float x = shineObject->transform()->localPosition().x;
        EXPECT_FLOAT_EQ(shineObject->transform()->localPosition().y, 106.0f);
        leftmost = std::min(leftmost, x);
        rightmost = std::max(rightmost, x);
        // A sweep moves right, so a smaller x than in the last frame means it began again. Four
        // seconds at 1.3 sweeps make 5.2, hence five wraps; the start value of -1000 keeps the
        // first frame from counting.
        wraps += x < lastX ? 1 : 0;
        lastX = x;
    }
    EXPECT_GE(smallest, 0.2f - 1e-4f);
    EXPECT_LT(smallest, 0.25f);
    EXPECT_LE(biggest, 1.0f + 1e-4f);
    EXPECT_GT(biggest, 0.95f);
    EXPECT_GE(dimmest, 0.15f - 1e-4f);
    EXPECT_LE(brightest, 0.55f + 1e-4f);
    EXPECT_NEAR(leftmost, -45.0f, 0.01f);
    EXPECT_GT(rightmost, 40.0f);
    EXPECT_EQ(wraps, 5) << "four seconds at 1.3 sweeps a second";
    // 90 degrees a second for four seconds: a full turn, back where it began.
    EXPECT_NEAR(std::abs(spinner->transform()->localRotation().w), 1.0f, 0.02f);
}

TEST(DisplayComponents, TheSplashLeavesAfterItsDelayOnlyWhenTheGameStartedFromBoot) {
    for (bool fromBoot : {false, true}) {
        SCOPED_TRACE(fromBoot ? "from the start-up scene" : "the game scene alone");
        TestWorld world;
        GameController::splashScreenInFront = true;
        GameController::splashScreenTime = static_cast<float>(engine::Time::time());
        if (fromBoot) {
            // The object must exist before the GameplayManager starts, since its presence is what
            // makes GetStartedFromInitial true.
            engine::DontDestroyOnLoad(engine::GameObject::Create("GameController"));
        }
        auto* match = engine::GameObject::Create("GameplayManager")->AddComponent<GameplayManager>();
        engine::GameObject* splash = engine::GameObject::Create("Splash");
        splash->AddComponent<SplashScreen>();
        // The splash destroys itself during the test; the Ref then reads null, where the plain
        // pointer would dangle.
        engine::Ref<engine::GameObject> splashRef(splash);
        world.Step();
        ASSERT_EQ(match->GetStartedFromInitial(), fromBoot);
        EXPECT_EQ(splashRef.get() != nullptr, fromBoot) << "removed at once without the start-up scene";
        world.StepSeconds(1.9f);
        EXPECT_TRUE(GameController::splashScreenInFront);
        // This brings the wait to about 2.1 seconds, past the delay. Without the start-up scene
        // the flag stays true, because the splash went without clearing it.
        world.StepSeconds(0.2f);
        EXPECT_EQ(GameController::splashScreenInFront, !fromBoot);
        EXPECT_EQ(splashRef.get(), nullptr);
    }
    // The flag is static and outlives the world, and the last pass must not leave it to decide how
    // later tests start.
    GameController::splashScreenInFront = false;
}
