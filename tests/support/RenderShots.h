#pragma once

#include "tests/support/TestWorld.h"

#include "engine/render/Renderer.h"
#include "engine/render/Window.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

/// The red, green and blue of one read-back pixel, 0 to 255 each.
struct Rgb {
    int r;
    int g;
    int b;
};

/// A read-back pixel (red in the top byte, alpha in the lowest) split into its colours.
Rgb SplitPixel(std::uint32_t pixel);

/// Opens a hidden window without vsync and the real renderer on it, which draws without presenting.
/// samples -1 keeps the window's default multisampling. False, with the reason, when no window opens.
bool OpenHiddenRenderer(std::unique_ptr<engine::Window>& window,
                        std::unique_ptr<engine::GlRenderer>& renderer, std::string& why, int samples = 0);

/// A game drawn into a hidden window only at chosen moments; between the shots nothing is drawn. The test
/// makes the world; the pictures go to build/Testing.
class RenderShots : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Draws the world's next frame and saves it as <name>.png. The frame stays valid until the next shot.
    const engine::FrameImage& Shoot(const std::string& name);

    std::unique_ptr<TestWorld> world;
    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::GlRenderer> renderer;
    std::string folder;
};
