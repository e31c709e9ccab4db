/*
 * Drives the game's screens and match for tests through their singletons and the simulated input.
 * Queries answer null or false when there is no menu controller. The actions use ASSERT checks,
 * which on failure leave only the helper itself, so the calling test carries on.
 */
#include "tests/support/ScreenFlow.h"

#include "app/ScreenAutoplay.h"
#include "game/match/GameplayManager.h"
#include "game/screens/BaseMenu.h"
#include "game/screens/MenuController.h"
#include "game/services/AdsManager.h"
#include "game/services/AnalyticsManager.h"
#include "tests/support/TestWorld.h"

#include "engine/core/GameObject.h"
#include "engine/platform/LocalAdProvider.h"

#include <gtest/gtest.h>

namespace ScreenFlow {

BaseMenu* Screen(MenuType type) {
    return MenuController::instance ? MenuController::instance->FindMenu(type) : nullptr;
}

bool OnTop(MenuType type) {
    return MenuController::instance && MenuController::instance->IsOnTop(type);
}

bool Shown(MenuType type, const std::string& path) {
    BaseMenu* screen = Screen(type);
    engine::Transform* child = screen ? screen->transform()->Find(path) : nullptr;
    return child && child->gameObject()->activeInHierarchy();
}

void StartMatch(TestWorld& world) {
    GameplayManager* match = GameplayManager::instance;
    ASSERT_NE(match, nullptr);
    match->StartGameplay();
    MenuController::instance->ClearMenusList();
    MenuController::instance->ShowMenu(MenuType::GameplayHUD, "");
    // Waits at most 400 frames for play to begin.
    world.StepUntil([match] { return match->GetGameplayStarted(); }, 400);
}

void EndMatch(TestWorld& world, int playerScore, int aiScore, int diamonds) {
    GameplayManager* match = GameplayManager::instance;
    ASSERT_NE(match, nullptr);
    match->playerScore = playerScore;
    match->aiScore = aiScore;
    match->diamondsCollected = diamonds;
    // The scores are written first, because the next step uses up this last bit of time and ends
    // the match.
    match->timeLeft = 0.001f;
    world.Step();
    ASSERT_TRUE(match->GetGameFinished());
}

void Press(TestWorld& world, MenuType type, const std::string& path) {
    BaseMenu* screen = Screen(type);
    ASSERT_NE(screen, nullptr);
    engine::Transform* button = screen->transform()->Find(path);
    ASSERT_NE(button, nullptr) << path;
    // The click goes to a pixel and not to the button object, so an element without a pixel on
    // screen fails here.
    auto pixel = ScreenAutoplay::CentrePixel(*button);
    ASSERT_TRUE(pixel.has_value());
    world.Click(*pixel);
    world.Step(2);
}

void AddServices(int fill, float adSeconds) {
    engine::GameObject* services = engine::GameObject::Create("Services");
    engine::DontDestroyOnLoad(services);
    services->AddComponent<AnalyticsManager>();
    auto provider = std::make_unique<engine::LocalAdProvider>(static_cast<engine::AdFill>(fill),
                                                              std::vector<engine::HouseAd>{});
    // The durations must be set before the provider is moved into the ads manager, since the
    // pointer is empty afterwards.
    provider->rewardedSeconds = adSeconds;
    provider->interstitialSeconds = adSeconds;
    services->AddComponent<AdsManager>()->SetProvider(std::move(provider));
}

} // namespace ScreenFlow
