/*
 * Runs the match modifiers in the loaded game scene and checks what they do to the characters, the
 * hoop and the scenery, then tests three visual components alone in a bare world. The scene tests
 * share a fixture that puts the AI to sleep, starts play and lengthens the modifiers' running
 * times. Each then enables a modifier or calls into the match, steps the world, and reads
 * positions, velocities or child counts from objects found by name. The tests of single components
 * compare against values worked out from the number of frames stepped.
 */
#include "game/extras/CameraFlashController.h"
#include "game/extras/FXManager.h"
#include "game/extras/Glove.h"
#include "game/extras/GloveCollider.h"
#include "game/extras/Leaf.h"
#include "game/extras/Lit.h"
#include "game/extras/ModifiersManager.h"
#include "game/extras/Spiral.h"
#include "game/extras/SpiralMaker.h"
#include "game/extras/WindMaker.h"
#include "game/match/GameplayManager.h"
#include "game/match/Player.h"
#include "tests/support/ExtrasTesting.h"
#include "tests/support/MatchTesting.h"
#include "tests/support/TestWorld.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"

#include <gtest/gtest.h>

#include <cmath>

using engine::GameObject;
using engine::Vector3;

namespace {

// A loaded game scene with the AI asleep, so only the test moves the characters.
struct Court : testing::Test {
    TestWorld world{21};
    GameplayManager* match = nullptr;
    ModifiersManager* modifiers = nullptr;

    void SetUp() override {
        match = MatchTesting::LoadMain(world);
        GameObject::Find("AIController")->SetActive(false);
        // Keeps baskets from ending the match on score; a test that needs the end runs down
        // timeLeft instead.
        match->maxScore = 1000;
        MatchTesting::StartPlay(world);
        modifiers = ModifiersManager::instance;
        // Longer than any test here steps the world, so an enabled modifier stays on until its
        // test is over.
        modifiers->modifiersRunningTime.fill(100.0f);
    }

    // Every body of a character moved together so the body root is at `root`, all moving at `velocity`.
    static void Place(Player& player, const Vector3& root, const Vector3& velocity) {
        // Measured once, before any body moves, so that all bodies shift by the same amount and
        // the character keeps its pose.
        Vector3 offset = root - player.GetFbxRoot()->position();
        for (auto* body : player.GetFbxRoot()->gameObject()->GetComponentsInChildren<engine::Rigidbody>()) {
            body->SetPosition(body->position() + offset);
            body->SetVelocity(velocity);
            // Old spin would add to the outcome of a contact, which should follow from `velocity`
            // alone.
            body->SetAngularVelocity({});
        }
    }

    static engine::Rigidbody* Root(Player& player) {
        return player.GetFbxRoot()->gameObject()->GetComponent<engine::Rigidbody>();
    }

    // Counts direct children only, so an effect made of several nested objects still counts as
    // one.
    int Particles() const { return GameObject::Find("ParticlesGroup")->transform()->childCount(); }
};

TEST_F(Court, TheGloveKnocksACharacterBackTheWayItCame) {
    modifiers->EnableModifier(ModifierType::Glove);
    world.Step();
    engine::Transform* fist = GameObject::Find("GloveCollider")->transform();
    Player& ai = *match->aiPlayer;
    MatchTesting::WakeRagdoll(world, ai);
    // Without gravity the AI flies level. From 0.9 left of the fist at 12 units a second it needs
    // at most 0.075 s, about five frames, well within the 30 allowed below.
    engine::Physics::SetGravity({});
    Place(ai, fist->position() + Vector3(-0.9f, 0.0f, 0.0f), {12.0f, 0.0f, 0.0f});
    // The character's own gloveHitDelay dropping under 0.1 serves as the sign of a hit, so the
    // test need not know the exact frame of contact.
    bool hit = world.StepUntil([&] { return ai.gloveHitDelay < 0.1f; }, 30);
    ASSERT_TRUE(hit);
    world.Step(2);
    // It came in at +12, so a value below -3 means it was thrown back and not merely slowed.
    EXPECT_LT(Root(ai)->velocity().x, -3.0f);
}

TEST_F(Court, TheGloveIgnoresWhatIsNotACharacter) {
    // The collider belongs to no scene object and its handler is called by hand, so a push on the
    // ball could come only from the handler's own reaction.
    GloveCollider glove;
    GameObject* ball = GameObject::Find("Ball1");
    engine::Collision collision;
    collision.gameObject = ball;
    collision.transform = ball->transform();
    collision.relativeVelocity = {5.0f, 0.0f, 0.0f};
    glove.OnCollisionEnter(collision);
    engine::Rigidbody* body = ball->GetComponent<engine::Rigidbody>();
    world.Step();
    EXPECT_EQ(body->velocity(), Vector3());
}

TEST_F(Court, TheGloveSpinsOneWayWithoutWindAndTheWindsWayWithIt) {
    modifiers->EnableModifier(ModifierType::Glove);
    world.Step();
    engine::Transform* glove = GameObject::Find("GloveGroup")->transform()->Find("Glove");
    struct Case {
        float windX;
        float degreesPerSecond;
    };
    // No wind and wind towards -x turn the glove the same way; only wind towards +x reverses it.
    for (Case c : {Case{0.0f, -130.0f}, Case{1.0f, 130.0f}, Case{-1.0f, -130.0f}}) {
        SCOPED_TRACE(c.windX);
        modifiers->SetWindDirection({c.windX, 0.0f, 0.0f});
        // Each case starts from zero, so the angle read below is the turn of this half second
        // alone.
        glove->SetLocalRotation(engine::Quaternion::identity());
        world.StepSeconds(0.5f);
        // Euler angles are compared in the range 0 to 360: -130 degrees a second gives -65 after
        // half a second, expected as 295, while +130 gives 425, which fmod brings back to 65.
        EXPECT_NEAR(glove->localEulerAngles().z, std::fmod(c.degreesPerSecond * 0.5f + 360.0f, 360.0f), 1.0f);
    }
}

TEST_F(Court, TheWindThrowsAStandingCharacterAndCarriesLeavesAcross) {
    Vector3 before = match->mainPlayer->GetFbxRoot()->position();
    engine::Random::ScriptValues({0.2f}); // towards +x
    modifiers->EnableModifier(ModifierType::Wind);
    // The side is drawn inside EnableModifier, so the script can go right after it and later draws
    // are unscripted again.
    engine::Random::ClearScript();
    world.StepSeconds(1.5f);
    // The test never wakes the ragdoll itself, so it has to be the wind that knocked the character
    // over.
    EXPECT_TRUE(match->mainPlayer->IsRagdollOn());
    EXPECT_GT(match->mainPlayer->GetFbxRoot()->position().x - before.x, 0.5f);
    engine::Transform* maker = WindMaker::instance->transform();
    // With no leaves the loop below would check nothing and still pass.
    ASSERT_GT(maker->childCount(), 0);
    for (int i = 0; i < maker->childCount(); ++i) {
        EXPECT_EQ(maker->GetChild(i)->gameObject()->GetComponent<Leaf>()->direction, 1.0f);
    }
}

TEST_F(Court, ReversedGravitySendsTheCharactersToTheCeilingUnderRisingSpirals) {
    MatchTesting::WakeRagdoll(world, *match->mainPlayer);
    modifiers->EnableModifier(ModifierType::AntiGravity);
    // At 2.2 s a spiral from the two-second mark is still on show and the earlier ones have gone,
    // so the count checks both the rate and the lifetime.
    world.StepSeconds(2.2f);
    EXPECT_GT(match->mainPlayer->GetFbxRoot()->position().y, 6.0f);
    // One spiral a second, each gone after half a second.
    EXPECT_EQ(SpiralMaker::instance->transform()->childCount(), 1);
}

TEST_F(Court, TheMovingHoopLeavesItsPlace) {
    engine::Transform* mount = GameObject::Find("HoopMount")->transform();
    Vector3 rest = mount->position();
    modifiers->EnableModifier(ModifierType::MovingHoop);
    world.StepSeconds(1.0f);
    // A distance, not a coordinate, so the check holds whichever way the mount sets off.
    EXPECT_GT(Vector3::Distance(mount->position(), rest), 0.4f);
}

TEST_F(Court, OnlyTheUsersBasketsAndWinShowConfetti) {
    FXManager& fx = *FXManager::instance;
    match->Scored(false);
    EXPECT_EQ(Particles(), 0);
    match->Scored(true);
    ASSERT_EQ(Particles(), 1);
    engine::Transform* blast = GameObject::Find("ParticlesGroup")->transform()->GetChild(0);
    EXPECT_EQ(blast->name(), "ConfettiBlast");
    EXPECT_EQ(blast->localPosition(), GameObject::Find("HoopGroup")->transform()->position());
    fx.DiamondCollected({1.0f, 2.0f, 0.0f});
    EXPECT_EQ(Particles(), 2);
    // 1-1 at the end is a draw, which counts as the user's win.
    match->timeLeft = 0.01f;
    // The 0.01 s left is shorter than one frame of 1/60 s, so the clock runs out at once.
    world.Step(2);
    ASSERT_TRUE(match->GetGameFinished());
    EXPECT_EQ(Particles(), 3);
    EXPECT_TRUE(GameObject::Find("ParticlesGroup")->transform()->Find("ConfettiShower"));
    // Starting over has to clear the blast, the diamond's effect and the shower together.
    match->Init();
    world.Step();
    EXPECT_EQ(Particles(), 0);
}

TEST(Leaf, FliesStraightAndGoesOnTheFirstFrameAfterItsTime) {
    TestWorld world(1);
    GameObject* object = GameObject::Create("Leaf");
    auto* leaf = object->AddComponent<Leaf>();
    leaf->SetDirection(-1.0f);
    engine::Ref<GameObject> alive = object;
    world.Step(240);
    EXPECT_TRUE(alive);
    // 240 steps are 4 s, so -40 means 10 units a second towards -x.
    EXPECT_NEAR(object->transform()->position().x, -40.0f, 0.01f);
    world.Step();
    EXPECT_FALSE(alive);
}

TEST(Spiral, RisesStretchesAndFadesInHalfASecond) {
    TestWorld world(1);
    GameObject* object = GameObject::Create("Spiral");
    object->AddComponent<engine::MeshRenderer>(nullptr, std::make_shared<engine::Material>());
    object->AddComponent<Spiral>();
    engine::Ref<GameObject> alive = object;
    world.Step(16);
    auto* spiral = object->GetComponent<Spiral>();
    // Sixteen steps give fifteen frames of progress, and doubling 0.25 s makes t 0.5: height 6.5,
    // scale 7 and alpha 0.75.
    float t = 15.0f / 60.0f * 2.0f;
    EXPECT_NEAR(object->transform()->localPosition().y, 13.0f * t, 0.01f);
    EXPECT_NEAR(object->transform()->localScale().x, 1.0f + 12.0f * t, 0.01f);
    EXPECT_NEAR(object->GetComponent<engine::MeshRenderer>()->material()->color().a, 1.0f - 0.5f * t, 0.01f);
    EXPECT_LT(spiral->lerpValue, 1.0f);
    world.Step(16);
    EXPECT_FALSE(alive);
}

TEST(Lit, IsParkedWithoutAHeadAndTurnsItsFramesAtItsSpeed) {
    TestWorld world(1);
    GameObject* object = GameObject::Create("Lit");
    auto* renderer =
        object->AddComponent<engine::MeshRenderer>(nullptr, std::make_shared<engine::Material>());
    auto* lit = object->AddComponent<Lit>();
    std::vector<std::uint8_t> texel{255, 255, 255, 255};
    // The textures share the same pixel; the check below tells them apart by identity, not by
    // content.
    for (int i = 0; i < 4; ++i) {
        lit->frames.push_back(engine::Texture::FromPixels(1, 1, texel));
    }
    world.Step();
    EXPECT_EQ(object->transform()->localPosition(), Vector3(10000.0f, 10000.0f, 10000.0f));
    GameObject* head = GameObject::Create("Head");
    GameObject::Create("Top", head->transform())->transform()->SetLocalPosition({0.0f, 1.0f, 0.0f});
    lit->SetMyHead(head->transform());
    // Each of four frames shows for half a second, and the book starts over after two.
    for (int frame : {0, 1, 2, 3, 0}) {
        world.Step(30);
        EXPECT_EQ(renderer->material()->texture(), lit->frames[static_cast<std::size_t>(frame)]);
    }
}

TEST_F(Court, CameraFlashesFireOnlyWhilePlayRuns) {
    auto* flashes = GameObject::Find("CameraFlashes")->GetComponent<CameraFlashController>();
    auto lit = [&] {
        int shown = 0;
        for (const auto& flash : flashes->allFlashes) {
            shown += flash->gameObject()->activeSelf() ? 1 : 0;
        }
        return shown;
    };
    ASSERT_TRUE(world.StepUntil([&] { return lit() == 1; }, 120));
    match->timeLeft = 0.01f;
    // Half a second is enough for the match to end and for a flash already lit to go out.
    world.StepSeconds(0.5f);
    EXPECT_EQ(lit(), 0);
    // The first flash had to come within 120 frames, or 2 s, so three dark seconds show that no
    // new ones are fired.
    world.StepSeconds(3.0f);
    EXPECT_EQ(lit(), 0);
}

} // namespace
