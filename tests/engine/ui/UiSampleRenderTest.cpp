#include "content/UiSampleScene.h"
#include "engine/core/App.h"
#include "engine/core/Color.h"
#include "engine/render/Font.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/ui/Canvas.h"
#include "tests/support/RenderShots.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>

using engine::Color;
using engine::Vector2;

namespace {

// The sample scene drawn by the real renderer into a hidden window, read back.
class UiSampleFrame : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        ASSERT_TRUE(OpenHiddenRenderer(window, renderer, why, -1)) << why;
        engine::App::AddSubsystem(window.get());
        engine::App::AddSubsystem(renderer.get());
        world.LoadGameScene(UI_SAMPLE_SCENE);
        world.Step(3);
        renderer->CaptureNextFrame();
        world.Step();
        frame = renderer->capturedFrame();
        ASSERT_TRUE(frame);
        canvas = engine::GameObject::Find("Canvas")->GetComponent<engine::Canvas>();
        ASSERT_TRUE(canvas);
    }

    void TearDown() override {
        if (renderer) {
            engine::App::RemoveSubsystem(renderer.get());
        }
        if (window) {
            engine::App::RemoveSubsystem(window.get());
        }
        // Everything drawn goes while the GL context is still there.
        engine::App::Reset();
        engine::Font::ClearCache();
        renderer.reset();
        window.reset();
    }

    Color At(Vector2 canvasPoint) const {
        Vector2 pixel = canvas->CanvasToScreen(canvasPoint);
        std::uint32_t c = frame->At(static_cast<int>(pixel.x), static_cast<int>(pixel.y));
        return {((c >> 24) & 0xFF) / 255.0f, ((c >> 16) & 0xFF) / 255.0f, ((c >> 8) & 0xFF) / 255.0f, 1.0f};
    }

    static bool Near(const Color& a, const Color& b, float tolerance = 0.04f) {
        return std::fabs(a.r - b.r) <= tolerance && std::fabs(a.g - b.g) <= tolerance &&
               std::fabs(a.b - b.b) <= tolerance;
    }

    // How many pixels of a canvas rectangle are near a colour.
    int Count(Vector2 min, Vector2 max, const Color& color, float tolerance) const {
        int count = 0;
        for (float y = min.y; y <= max.y; y += 1.0f) {
            for (float x = min.x; x <= max.x; x += 1.0f) {
                count += Near(At({x, y}), color, tolerance) ? 1 : 0;
            }
        }
        return count;
    }

    TestWorld world;
    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::GlRenderer> renderer;
    const engine::FrameImage* frame = nullptr;
    engine::Canvas* canvas = nullptr;
};

std::string Describe(const Color& c) {
    return std::to_string(static_cast<int>(c.r * 255)) + "," + std::to_string(static_cast<int>(c.g * 255)) +
           "," + std::to_string(static_cast<int>(c.b * 255));
}

} // namespace

TEST_F(UiSampleFrame, PanelsAreRoundedAndSitWhereTheirAnchorsPutThem) {
    const Color card = Color::Hex(0xFFF8EC);
    EXPECT_TRUE(Near(At({-120, 0}), card)) << Describe(At({-120, 0}));
    EXPECT_TRUE(Near(At({-147, 0}), card)) << "the card's straight left edge";
    // Its corners are round: the very corner shows what lies behind.
    EXPECT_FALSE(Near(At({-148, -216}), card)) << Describe(At({-148, -216}));
    EXPECT_FALSE(Near(At({148, 216}), card));
    // The sky over the card is blue.
    Color sky = At({0, 300});
    EXPECT_GT(sky.b, sky.r + 0.2f) << Describe(sky);
    // The button's face, and its darker lip below it.
    EXPECT_TRUE(Near(At({-80, -158}), Color::Hex(0x34C759))) << Describe(At({-80, -158}));
    EXPECT_TRUE(Near(At({0, -193}), Color::Hex(0x1E9E48))) << Describe(At({0, -193}));
}

TEST_F(UiSampleFrame, TheBarIsFilledToSixTenths) {
    const Color fill = Color::Hex(0x4CD964);
    const Color track = Color::Hex(0xE6DCCB);
    EXPECT_TRUE(Near(At({-90, -50}), fill)) << Describe(At({-90, -50}));
    EXPECT_TRUE(Near(At({90, -50}), track)) << Describe(At({90, -50}));
    // The fill runs from the left end of its 242-unit bar (x = -121) to 0.6 of it (x = 24.2).
    float lastGreen = -200.0f;
    for (float x = -121.0f; x <= 121.0f; x += 0.5f) {
        if (Near(At({x, -41}), fill, 0.08f)) {
            lastGreen = x;
        }
    }
    EXPECT_NEAR(lastGreen, 24.2f, 1.5f);
}

TEST_F(UiSampleFrame, TextsAreDrawnInTheirColours) {
    // White letters with a dark outline on the orange ribbon.
    int white = Count({-115, 195}, {115, 230}, Color::white(), 0.06f);
    int ribbon = Count({-115, 195}, {115, 230}, Color::Hex(0xFF8A30), 0.06f);
    int outline = Count({-115, 195}, {115, 230}, Color::Hex(0x9A3F00), 0.1f);
    EXPECT_GT(white, 800);
    EXPECT_GT(ribbon, 1500);
    EXPECT_GT(outline, 300);
    // Dark body text on the card, and the orange number of the rich-text caption.
    EXPECT_GT(Count({-128, 95}, {128, 175}, Color::Hex(0x34435E), 0.08f), 500);
    EXPECT_GT(Count({0, -100}, {60, -80}, Color::Hex(0xFF8A30), 0.08f), 20);
    EXPECT_GT(Count({-128, -100}, {128, -80}, Color::Hex(0x6B778C), 0.08f), 150);
}

TEST_F(UiSampleFrame, TheBallIsDrawnInPlaceBetweenThePanelsAroundIt) {
    // Over the preview panel drawn before it...
    Color ball = At({-5, 35});
    EXPECT_GT(ball.r, 0.6f) << Describe(ball);
    EXPECT_LT(ball.b, 0.35f) << Describe(ball);
    EXPECT_TRUE(Near(At({-52, 0}), Color::Hex(0xDDF1FF))) << Describe(At({-52, 0}));
    // ...and under the tag drawn after it, where the two overlap.
    EXPECT_TRUE(Near(At({20, 66}), Color::Hex(0xFF4D5E))) << Describe(At({20, 66}));
}
