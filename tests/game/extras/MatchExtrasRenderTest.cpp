#include "game/extras/DiamondSpawner.h"
#include "game/extras/ModifiersManager.h"
#include "game/extras/Pet.h"
#include "game/match/AIController.h"
#include "game/match/GameplayManager.h"
#include "tests/support/ExtrasTesting.h"
#include "tests/support/MatchTesting.h"
#include "tests/support/RenderShots.h"
#include "tests/support/TestWorld.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <deque>
#include <memory>
#include <string>

using engine::GameObject;
using engine::Vector3;

namespace {

// The game scene drawn into a hidden window at chosen moments of a seeded match in which nobody jumps;
// between the shots nothing is drawn.
class ExtrasShots : public RenderShots {
protected:
    void SetUp() override {
        RenderShots::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        world = std::make_unique<TestWorld>(6);
        MatchTesting::LoadMain(*world);
    }

    GameplayManager& Start(int city, int round, ExtrasTesting::Pets pets = {}) {
        GameplayManager& match = *ExtrasTesting::PrepareMatch(*world, city, round, pets);
        GameObject::Find("AIController")->SetActive(false);
        match.maxScore = 1000;
        MatchTesting::StartPlay(*world);
        return match;
    }

    const engine::FrameImage& Shoot(const std::string& name) {
        shots.push_back(RenderShots::Shoot(name));
        return shots.back();
    }

    // How many pixels differ clearly between two shots within a box of pixels around a world point.
    static int Changed(const engine::FrameImage& a, const engine::FrameImage& b, const Vector3& at,
                       int half) {
        Vector3 centre = engine::Camera::main()->WorldToScreenPoint(at);
        int changed = 0;
        for (int y = static_cast<int>(centre.y) - half; y <= static_cast<int>(centre.y) + half; ++y) {
            for (int x = static_cast<int>(centre.x) - half; x <= static_cast<int>(centre.x) + half; ++x) {
                std::uint32_t p = a.At(x, y);
                std::uint32_t q = b.At(x, y);
                int d = 0;
                for (int shift : {24, 16, 8}) {
                    d += std::abs(static_cast<int>((p >> shift) & 0xFF) -
                                  static_cast<int>((q >> shift) & 0xFF));
                }
                changed += d > 60 ? 1 : 0;
            }
        }
        return changed;
    }

    // A deque keeps the earlier shots in place as new ones come.
    std::deque<engine::FrameImage> shots;
};

TEST_F(ExtrasShots, ConfettiBurstsAtTheHoopForTheUsersBasketAndRainsAtTheWin) {
    GameplayManager& match = Start(0, 1);
    Vector3 hoop = GameObject::Find("HoopGroup")->transform()->position();
    const engine::FrameImage& before = Shoot("extras-before-confetti");
    match.Scored(true);
    world->Step(20);
    const engine::FrameImage& blast = Shoot("extras-confetti-blast");
    EXPECT_GT(Changed(before, blast, hoop + Vector3(0.0f, 2.0f, 0.0f), 60), 200);

    match.timeLeft = 0.01f;
    world->StepSeconds(3.0f);
    const engine::FrameImage& shower = Shoot("extras-confetti-shower");
    EXPECT_GT(Changed(before, shower, {0.0f, 4.0f, 0.0f}, 120), 300);
}

TEST_F(ExtrasShots, ADiamondAndBothPetsShowOnTheCourt) {
    Start(6, 3, {1, true});
    // Both owners jump once, so the pets wake and come along.
    for (const char* name : {"PlayerPet", "AIPet"}) {
        GameObject::Find(name)->GetComponent<Pet>()->InputGiven();
    }
    world->StepSeconds(1.5f);
    GameObject* diamond = GameObject::Find("Managers")->GetComponent<DiamondSpawner>()->SpawnDiamond();
    diamond->transform()->SetPosition({0.0f, 3.0f, -0.5f});
    const engine::FrameImage& empty = Shoot("extras-no-diamond-yet");
    world->StepSeconds(1.0f);
    // Too soon for either pet to reach it.
    ASSERT_TRUE(static_cast<bool>(engine::Ref<GameObject>(diamond)));
    const engine::FrameImage& shown = Shoot("extras-diamond-and-pets");
    EXPECT_GT(Changed(empty, shown, {0.0f, 3.0f, -0.5f}, 12), 60);
    for (const char* name : {"PlayerPet", "AIPet"}) {
        SCOPED_TRACE(name);
        Vector3 pet = GameObject::Find(name)
                          ->GetComponent<Pet>()
                          ->GetSpawnedPet()
                          ->transform()
                          ->Find("Body")
                          ->position();
        // The pet is drawn where it hovers: not the court behind it.
        GameObject::Find(name)->SetActive(false);
        const engine::FrameImage& without = Shoot(std::string("extras-without-") + name);
        EXPECT_GT(Changed(shown, without, pet, 10), 30);
    }
}

} // namespace
