/*
 * Draws chosen frames of a test's world into a hidden window and saves them as pictures. The
 * window is opened before the renderer that draws on it, and both join the app's subsystems only
 * for the one step that is captured.
 */
#include "tests/support/RenderShots.h"

#include "engine/core/App.h"

#include <filesystem>

// For example 0xFF800040 gives 255, 128 and 0.
Rgb SplitPixel(std::uint32_t pixel) {
    return {static_cast<int>(pixel >> 24), static_cast<int>((pixel >> 16) & 0xFF),
            static_cast<int>((pixel >> 8) & 0xFF)};
}

bool OpenHiddenRenderer(std::unique_ptr<engine::Window>& window,
                        std::unique_ptr<engine::GlRenderer>& renderer, std::string& why, int samples) {
    engine::WindowSettings settings;
    settings.hidden = true;
    settings.vsync = false;
    settings.samples = samples;
    window = engine::Window::Create(settings, why);
    if (!window) {
        return false;
    }
    renderer = engine::GlRenderer::Create(*window);
    if (!renderer) {
        why = "no renderer on the hidden window";
        return false;
    }
    renderer->SetPresents(false);
    return true;
}

void RenderShots::SetUp() {
    std::string why;
    ASSERT_TRUE(OpenHiddenRenderer(window, renderer, why)) << why;
    folder = std::string(FLOPPY_BINARY_DIR) + "/Testing";
    std::filesystem::create_directories(folder);
}

// Goes in reverse order of creation: the renderer was made on the window, so it has to go first.
void RenderShots::TearDown() {
    world.reset();
    renderer.reset();
    window.reset();
}

const engine::FrameImage& RenderShots::Shoot(const std::string& name) {
    engine::App::AddSubsystem(window.get());
    engine::App::AddSubsystem(renderer.get());
    // The capture is requested before the step, because the step draws the frame.
    renderer->CaptureNextFrame();
    world->Step();
    engine::App::RemoveSubsystem(renderer.get());
    engine::App::RemoveSubsystem(window.get());
    const engine::FrameImage* frame = renderer->capturedFrame();
    // Static, so that the returned reference stays valid after a failed capture.
    static engine::FrameImage none;
    EXPECT_NE(frame, nullptr);
    if (!frame) {
        return none;
    }
    EXPECT_TRUE(frame->WritePng(folder + "/" + name + ".png"));
    return *frame;
}
