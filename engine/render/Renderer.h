#pragma once

// Drawing each frame: every camera's pass of mesh renderers (opaque first, then transparent ones back to
// front), the interface painters, debug lines, screenshots.
//
//   std::unique_ptr<engine::GlRenderer> renderer = engine::GlRenderer::Create(*window);   // windowed
//   std::unique_ptr<engine::NullRenderer> renderer = std::make_unique<engine::NullRenderer>();  // headless
//   engine::App::AddSubsystem(renderer.get());       // after the window, so input is read first
//   engine::Screenshot("shot.png");                  // the next drawn frame goes to a PNG
//
// The null renderer draws nothing but does everything else a drawn frame does: text and particles build
// their meshes and every camera's pass is gathered, so tests can read what would be drawn and in what order.

#include "engine/core/Subsystem.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Camera;
class MeshRenderer;
class UiBatch;
class Window;

/// A drawn frame read back: rows from the top, RGBA.
struct FrameImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    /// 0xRRGGBBAA at a pixel given from the bottom left, as screen points are; 0 outside.
    std::uint32_t At(int x, int yFromBottom) const;
    /// Writes a PNG; false with an error logged when it cannot.
    bool WritePng(const std::string& path) const;
};

/// What one camera draws, in order.
struct CameraPass {
    Camera* camera = nullptr;
    std::vector<MeshRenderer*> opaque;
    /// Back to front.
    std::vector<MeshRenderer*> transparent;
};

struct FrameStats {
    int drawCalls = 0;
    int triangles = 0;
    int cameras = 0;
};

class Renderer : public Subsystem {
public:
    ~Renderer() override;

    /// The renderer made last and not yet gone, or null.
    static Renderer* active();

    /// Writes the next drawn frame to a PNG; false with an error logged when this renderer draws nothing.
    virtual bool RequestScreenshot(const std::string& path) = 0;
    /// Keeps the next drawn frame's pixels for capturedFrame().
    virtual void CaptureNextFrame() = 0;
    /// The last captured frame; null until one is captured.
    const FrameImage* capturedFrame() const { return captured.width > 0 ? &captured : nullptr; }
    const FrameStats& stats() const { return frameStats; }
    const std::vector<CameraPass>& lastPasses() const { return passes; }

    /// Builds the passes of this frame: cameras by depth, each with the renderers of its layers.
    static std::vector<CameraPass> GatherPasses();
    /// Lets text meshes, particles and every other renderer build what they draw this frame.
    static void PrepareRenderers();

protected:
    Renderer();
    /// Counts a drawn frame; the fonts asked for by the first ones are remembered for the next start.
    void FrameDrawn();
    FrameImage captured;
    FrameStats frameStats;
    std::vector<CameraPass> passes;

private:
    int framesDrawn = 0;
};

class NullRenderer : public Renderer {
public:
    /// Without `keepsPasses` it lets every renderer prepare its frame but does not sort what the cameras
    /// would draw: lastPasses() and stats() stay empty, for a run where nothing reads them.
    explicit NullRenderer(bool keepsPasses = true) : keepPasses(keepsPasses) {}
    void Draw() override;
    bool RequestScreenshot(const std::string& path) override;
    void CaptureNextFrame() override {}

private:
    bool keepPasses = true;
};

class GlRenderer : public Renderer {
public:
    /// Null with an error logged when the window's GL context lacks what the renderer needs.
    static std::unique_ptr<GlRenderer> Create(Window& window);
    ~GlRenderer() override;

    void Draw() override;
    bool RequestScreenshot(const std::string& path) override;
    void CaptureNextFrame() override { captureNext = true; }
    /// Whether Draw shows the frame (swaps buffers); tests switch it off to read the frame back.
    void SetPresents(bool presents) { present = presents; }

    struct Gpu;

private:
    explicit GlRenderer(Window& window);
    bool Init();
    void DrawPass(const CameraPass& pass);
    void PaintInterface(const Camera* camera);
    void DrawBatch(const UiBatch& batch);
    void DrawDebugLines(const Camera& camera);
    void ReadFrame(FrameImage& image);

    Window& window;
    std::unique_ptr<Gpu> gpu;
    std::vector<std::string> screenshotPaths;
    bool captureNext = false;
    bool present = true;
};

/// Writes the next drawn frame to a PNG through the active renderer; false (logged) when none draws.
bool Screenshot(const std::string& path);

} // namespace engine
