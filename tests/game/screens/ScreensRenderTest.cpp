/*
 * Draws chosen screens into a hidden window and checks the colour of a few buttons in the
 * resulting picture. The fixture prepares the window and then loads the main scene. A test brings
 * a screen up, steps until its opening is over, takes a shot and reads single pixels through At,
 * which turns a point on an element into a position in the picture. Colours are compared by range
 * instead of by exact value.
 */
#include "app/ScreenAutoplay.h"
#include "game/match/GameplayManager.h"
#include "game/progression/GameStateManager.h"
#include "game/screens/BaseMenu.h"
#include "game/screens/MenuController.h"
#include "tests/support/MatchTesting.h"
#include "tests/support/RenderShots.h"
#include "tests/support/ScreenFlow.h"
#include "tests/support/TestWorld.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Canvas.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

using namespace ScreenFlow;

namespace {

// The screens drawn into a hidden window at chosen moments; the pictures go to build/Testing.
class ScreenShotsTest : public RenderShots {
protected:
    void SetUp() override {
        RenderShots::SetUp();
        // A fatal failure in the base set-up returns only from that function, so it has to be
        // asked for here before the scene is loaded.
        if (HasFatalFailure()) {
            return;
        }
        world = std::make_unique<TestWorld>(5);
        AddServices(0);
        MatchTesting::LoadMain(*world);
    }

    // The colour drawn near the right end of a screen's element (a button's face, clear of its caption).
    static Rgb At(const engine::FrameImage& frame, MenuType type, const std::string& path) {
        engine::Transform* element = Screen(type)->transform()->Find(path);
        engine::Canvas* canvas = element ? engine::Canvas::RootOf(element) : nullptr;
        if (!canvas) {
            // ASSERT macros cannot be used in a function that returns a value. This records the
            // failure and returns, so the missing element is never dereferenced.
            ADD_FAILURE() << "no element " << path;
            return {};
        }
        engine::Rect rect = element->gameObject()->rectTransform()->rect();
        // 0.46 of the width from the centre lies at 96 % of the element: for a width of 200, 92
        // units right of the middle and 8 from the edge.
        engine::Vector2 local{rect.center().x + rect.width * 0.46f, rect.center().y + rect.height * 0.1f};
        // The point goes from the element's own space to the canvas and from there to screen
        // pixels, so the check follows the layout at any window size.
        engine::Vector2 pixel =
            canvas->CanvasToScreen(engine::Canvas::ToCanvas(canvas->CanvasMatrix(*element), local));
        std::uint32_t p = frame.At(static_cast<int>(pixel.x), static_cast<int>(pixel.y));
        return SplitPixel(p);
    }

    // The ranges leave room for shading, yet no colour can pass both tests: green needs red below
    // 120, red needs it above 180.
    static bool Green(const Rgb& c) { return c.g > 150 && c.r < 120 && c.b < 140; }
    static bool Red(const Rgb& c) { return c.r > 180 && c.g < 120; }
};

} // namespace

TEST_F(ScreenShotsTest, TheQuitPopupDrawsItsButtonsOverTheDimmedMatch) {
    StartMatch(*world);
    world->PressBack();
    world->Step(2);
    ASSERT_TRUE(OnTop(MenuType::QuitTournamentScreen));
    world->StepSeconds(1.5f);
    const engine::FrameImage& frame = Shoot("screens-quit-tournament");
    // An empty picture has no pixels to read, so the test stops here.
    ASSERT_GT(frame.width, 0);
    EXPECT_TRUE(Red(At(frame, MenuType::QuitTournamentScreen, "Panel/OKButton")));
    EXPECT_TRUE(Green(At(frame, MenuType::QuitTournamentScreen, "Panel/CancelButton")));
}

TEST_F(ScreenShotsTest, TheRewardOfferAndTheTrophyDrawTheirButtons) {
    MenuController::instance->ClearMenusList();
    MenuController::instance->ShowMenu(MenuType::DiamondScreen, "0,6,false");
    ASSERT_TRUE(world->StepUntil([] { return Shown(MenuType::DiamondScreen, "ClaimButton"); }, 300));
    // The claim button is active before this point, but may still be moving into place.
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

    // The list is not cleared this time, so the popup opens over the trophy screen.
    MenuController::instance->ShowMenu(MenuType::NoAdsAvailablePopup, "");
    world->StepSeconds(1.5f);
    const engine::FrameImage& popup = Shoot("screens-no-video");
    Rgb ok = At(popup, MenuType::NoAdsAvailablePopup, "Panel/OKButton");
    EXPECT_GT(ok.b, 150) << "the blue OK button: " << ok.r << "," << ok.g << "," << ok.b;
}
