#pragma once

// Flat drawing over the 3D scene: interface panels, images and texts as textured, coloured triangles in a
// frame of the painter's own units, drawn in the order they are added, with nested clip rectangles, and
// 3D objects (the previews under a canvas) drawn in place between them.
//
//   class MyCanvas : public engine::UiPainter {
//       void Paint(engine::UiBatch& batch) override {
//           batch.SetFrame(engine::Rect(-180, -320, 360, 640));   // these units cover the game frame, y up
//           batch.AddQuad(engine::Rect(-100, -50, 200, 100), engine::Color::Hex(0x3A7BD5));
//           batch.PushClip(engine::Rect(-90, -40, 180, 80));
//           batch.AddTriangles(font->atlas().get(), vertices, indices);   // a text's glyph quads
//           batch.PopClip();
//           batch.AddMesh(*previewRenderer);       // drawn now, over what came before, under what follows
//       }
//   };
//   engine::UiPainter::Register(&myCanvas);   // and Unregister before it goes
//
// Every drawn frame the renderer asks each registered painter, in paint order (lower first), for a batch:
// after the pass of the painter's camera when it names one, else after every camera. The batch only
// records; the renderer draws the record, so painters can be tested headless by calling Paint on a batch.
// Colours multiply the texture (white when none); blending is ordinary alpha blending.
// A mesh added in place is drawn with the frame's orthographic projection: its world position is taken in
// frame units unless a matrix from world to frame units is given; depth is cleared before it and it is lit
// by the scene's light. Mark such renderers with MeshRenderer::SetDrawnInPlace so cameras skip them.

#include "engine/core/Color.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"

#include <cstdint>
#include <span>
#include <vector>

namespace engine {

class Camera;
class MeshRenderer;
class Texture;
class UiBatch;

struct UiVertex {
    Vector2 position;
    /// 0 to 1, v from the top of the picture.
    Vector2 uv;
    Color color;
};

/// Something that paints flat layers: a canvas.
class UiPainter {
public:
    virtual ~UiPainter();
    virtual void Paint(UiBatch& batch) = 0;
    /// The camera after whose pass this painter draws; null: over every camera.
    virtual const Camera* paintCamera() const { return nullptr; }
    /// Lower paints first (further back).
    virtual int paintOrder() const { return 0; }

    static void Register(UiPainter* painter);
    static void Unregister(UiPainter* painter);
    /// Registered painters sorted by paint order, then registration order.
    static std::vector<UiPainter*> Painters();
};

class UiBatch {
public:
    struct Run {
        const Texture* texture = nullptr;
        /// In frame units; clip.width < 0 means no clipping.
        Rect clip{0, 0, -1, -1};
        std::uint32_t firstIndex = 0;
        std::uint32_t indexCount = 0;
    };
    struct MeshDraw {
        const MeshRenderer* renderer = nullptr;
        Matrix4x4 worldToFrame;
        Rect clip{0, 0, -1, -1};
    };
    /// One step of the record: a run of triangles or a mesh, in the order added.
    struct Command {
        bool isMesh = false;
        std::size_t index = 0;
        Rect frame;
    };

    UiBatch();

    /// The rectangle of painter units that covers the whole game frame; default: the frame's pixels.
    void SetFrame(const Rect& frame);
    const Rect& frame() const { return currentFrame; }

    /// Clips what follows to this rectangle (frame units), inside any clip already pushed.
    void PushClip(const Rect& rect);
    void PopClip();

    /// Triangles with this texture (null: plain colour). Indices refer to `vertices`.
    void AddTriangles(const Texture* texture, std::span<const UiVertex> vertices,
                      std::span<const std::uint16_t> indices);
    /// A rectangle of one colour, or a textured one with these uv.
    void AddQuad(const Rect& rect, const Color& color, const Texture* texture = nullptr,
                 const Rect& uv = Rect(0, 0, 1, 1));
    /// A mesh renderer drawn now, in place (see the note at the top).
    void AddMesh(const MeshRenderer& renderer);
    void AddMesh(const MeshRenderer& renderer, const Matrix4x4& worldToFrame);

    void Clear();

    const std::vector<UiVertex>& vertices() const { return allVertices; }
    const std::vector<std::uint32_t>& indices() const { return allIndices; }
    const std::vector<Run>& runs() const { return allRuns; }
    const std::vector<MeshDraw>& meshes() const { return allMeshes; }
    const std::vector<Command>& commands() const { return allCommands; }
    std::size_t triangleCount() const { return allIndices.size() / 3; }

private:
    Rect CurrentClip() const;

    Rect currentFrame;
    std::vector<Rect> clipStack;
    std::vector<UiVertex> allVertices;
    std::vector<std::uint32_t> allIndices;
    std::vector<Run> allRuns;
    std::vector<MeshDraw> allMeshes;
    std::vector<Command> allCommands;
};

} // namespace engine
