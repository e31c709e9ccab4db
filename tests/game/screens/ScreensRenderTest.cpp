#include "app/ScreenAutoplay.h"
#include "game/match/GameplayManager.h"
#include "game/progression/GameStateManager.h"
#include "game/screens/BaseMenu.h"
#include "game/screens/MenuController.h"
#include "tests/support/MatchTesting.h"
#include "tests/support/ScreenFlow.h"
#include "tests/support/TestWorld.h"

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

using namespace ScreenFlow;

namespace {

struct Rgb {
    int r;
    int g;
    int b;
};

// The screens drawn into a hidden window at chosen moments; the pictures go to build/Testing.
class ScreenShotsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::WindowSettings settings;
        settings.hidden = true;
        settings.vsync = false;
        settings.samples = 0;
        std::string why;
        window = engine::Window::Create(settings, why);
        ASSERT_TRUE(window) << why;
        renderer = engine::GlRenderer::Create(*window);
        ASSERT_TRUE(renderer);
        renderer->SetPresents(false);
        folder = std::string(FLOPPY_BINARY_DIR) + "/Testing";
        std::filesystem::create_directories(folder);
        world = std::make_unique<TestWorld>(5);
        AddServices(0);
        MatchTesting::LoadMain(*world);
    }
    void TearDown() override {
        world.reset();
        renderer.reset();
        window.reset();
    }

    const engine::FrameImage& Shoot(const std::string& name) {
        engine::App::AddSubsystem(window.get());
        engine::App::AddSubsystem(renderer.get());
        renderer->CaptureNextFrame();
        world->Step();
        engine::App::RemoveSubsystem(renderer.get());
        engine::App::RemoveSubsystem(window.get());
        const engine::FrameImage* frame = renderer->capturedFrame();
        static engine::FrameImage none;
        EXPECT_NE(frame, nullptr);
        if (!frame) {
            return none;
        }
        EXPECT_TRUE(frame->WritePng(folder + "/" + name + ".png"));
        return *frame;
    }

    // The colour drawn near the right end of a screen's element (a button's face, clear of its caption).
    static Rgb At(const engine::FrameImage& frame, MenuType type, const std::string& path) {
        engine::Transform* element = Screen(type)->transform()->Find(path);
        engine::Canvas* canvas = element ? engine::Canvas::RootOf(element) : nullptr;
        if (!canvas) {
            ADD_FAILURE() << "no element " << path;
            return {};
        }
        engine::Rect rect = element->gameObject()->rectTransform()->rect();
        engine::Vector2 local{rect.center().x + rect.width * 0.46f, rect.center().y + rect.height * 0.1f};
        engine::Vector2 pixel =
            canvas->CanvasToScreen(engine::Canvas::ToCanvas(canvas->CanvasMatrix(*element), local));
        std::uint32_t p = frame.At(static_cast<int>(pixel.x), static_cast<int>(pixel.y));
        return {static_cast<int>(p >> 24), static_cast<int>((p >> 16) & 0xFF),
                static_cast<int>((p >> 8) & 0xFF)};
    }

    static bool Green(const Rgb& c) { return c.g > 150 && c.r < 120 && c.b < 140; }
    static bool Red(const Rgb& c) { return c.r > 180 && c.g < 120; }

    std::unique_ptr<TestWorld> world;
    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::GlRenderer> renderer;
    std::string folder;
};

} // namespace

TEST_F(ScreenShotsTest, TheQuitPopupDrawsItsButtonsOverTheDimmedMatch) {
    StartMatch(*world);
    world->PressBack();
    world->Step(2);
    ASSERT_TRUE(OnTop(MenuType::QuitTournamentScreen));
    world->StepSeconds(1.5f);
    const engine::FrameImage& frame = Shoot("screens-quit-tournament");
    ASSERT_GT(frame.width, 0);
    EXPECT_TRUE(Red(At(frame, MenuType::QuitTournamentScreen, "Panel/OKButton")));
    EXPECT_TRUE(Green(At(frame, MenuType::QuitTournamentScreen, "Panel/CancelButton")));
}

TEST_F(ScreenShotsTest, TheRewardOfferAndTheTrophyDrawTheirButtons) {
    MenuController::instance->ClearMenusList();
    MenuController::instance->ShowMenu(MenuType::DiamondScreen, "0,6,false");
    ASSERT_TRUE(world->StepUntil([] { return Shown(MenuType::DiamondScreen, "ClaimButton"); }, 300));
    world->StepSeconds(0.3f);
    const engine::FrameImage& offer = Shoot("screens-diamond-offer");
    ASSERT_GT(offer.width, 0);
    EXPECT_TRUE(Green(At(offer, MenuType::DiamondScreen, "ClaimButton")));

    Tournament tournament = GameStateManager::instance->GetCurrentTournament();
    tournament.SetWinStatuses({1, 1, 1});
    tournament.SetNumberOfWins(3);
    tournament.SetStatus(TournamentStatus::FinalFinished);
    GameStateManager::instance->SetCurrentTournament(tournament);
    MenuController::instance->ClearMenusList();
    MenuController::instance->ShowMenu(MenuType::TrophyScreen, "");
    world->StepSeconds(2.5f);
    const engine::FrameImage& trophy = Shoot("screens-trophy-gold");
    EXPECT_TRUE(Green(At(trophy, MenuType::TrophyScreen, "LookInside")));

    MenuController::instance->ShowMenu(MenuType::NoAdsAvailablePopup, "");
    world->StepSeconds(1.5f);
    const engine::FrameImage& popup = Shoot("screens-no-video");
    Rgb ok = At(popup, MenuType::NoAdsAvailablePopup, "Panel/OKButton");
    EXPECT_GT(ok.b, 150) << "the blue OK button: " << ok.r << "," << ok.g << "," << ok.b;
}
