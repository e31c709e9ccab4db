/*
 * Records flat drawing into plain arrays that a renderer can replay later, and keeps the list of
 * registered painters. Each add call takes the clip on top of the stack and the current frame,
 * appends its geometry or mesh, and leaves a command whose index points into the run or mesh
 * array. Neighbouring triangle calls that share texture, clip and frame grow one run instead of
 * adding commands. Textures and mesh renderers are kept as bare pointers, so they must outlive the
 * use of the record.
 */
#include "engine/render/UiBatch.h"

#include "engine/core/Screen.h"

#include <algorithm>

namespace engine {

namespace {

struct PainterEntry {
    UiPainter* painter;
    std::uint64_t registration;
};

// A function-local static is built on first use, so registering works even from another file's
// static initialiser.
std::vector<PainterEntry>& PainterList() {
    static std::vector<PainterEntry> list;
    return list;
}

// Only counts up, so a painter that unregisters and registers again goes behind others of equal
// paint order.
std::uint64_t nextRegistration = 1;

Rect Intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.xMin(), b.xMin());
    float y0 = std::max(a.yMin(), b.yMin());
    float x1 = std::min(a.xMax(), b.xMax());
    float y1 = std::min(a.yMax(), b.yMax());
    // Rectangles that don't meet give size 0, not a negative size, which would read as no
    // clipping.
    return Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
}

} // namespace

UiPainter::~UiPainter() {
    Unregister(this);
}

void UiPainter::Register(UiPainter* painter) {
    auto& list = PainterList();
    // A second registration is ignored, and the painter keeps its first place among equals.
    if (!painter ||
        std::any_of(list.begin(), list.end(), [&](const PainterEntry& e) { return e.painter == painter; })) {
        return;
    }
    list.push_back({painter, nextRegistration++});
}

void UiPainter::Unregister(UiPainter* painter) {
    std::erase_if(PainterList(), [&](const PainterEntry& e) { return e.painter == painter; });
}

std::vector<UiPainter*> UiPainter::Painters() {
    // Sorts a copy, so the stored list stays in registration order and the result is a snapshot
    // that later changes don't touch.
    std::vector<PainterEntry> sorted = PainterList();
    std::stable_sort(sorted.begin(), sorted.end(), [](const PainterEntry& a, const PainterEntry& b) {
        int oa = a.painter->paintOrder(), ob = b.painter->paintOrder();
        return oa != ob ? oa < ob : a.registration < b.registration;
    });
    std::vector<UiPainter*> out;
    out.reserve(sorted.size());
    for (const PainterEntry& e : sorted) {
        out.push_back(e.painter);
    }
    return out;
}

UiBatch::UiBatch()
    : currentFrame(0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())) {}

void UiBatch::SetFrame(const Rect& frame) {
    currentFrame = frame;
}

Rect UiBatch::CurrentClip() const {
    return clipStack.empty() ? Rect(0, 0, -1, -1) : clipStack.back();
}

void UiBatch::PushClip(const Rect& rect) {
    // A negative size becomes 0, which hides everything; left at -1 it would turn clipping off.
    Rect clip(rect.x, rect.y, std::max(0.0f, rect.width), std::max(0.0f, rect.height));
    clipStack.push_back(clipStack.empty() ? clip : Intersect(clipStack.back(), clip));
}

void UiBatch::PopClip() {
    if (!clipStack.empty()) {
        clipStack.pop_back();
    }
}

void UiBatch::AddTriangles(const Texture* texture, std::span<const UiVertex> vertices,
                           std::span<const std::uint16_t> indices) {
    if (vertices.empty() || indices.size() < 3) {
        return;
    }
    Rect clip = CurrentClip();
    // An empty clip shows nothing, so the call ends before any vertex is stored. The unclipped
    // width of -1 passes this test.
    if (clip.width == 0.0f || clip.height == 0.0f) {
        return;
    }
    // Incoming indices count from 0 within their own call; adding the base makes them batch-wide.
    // A second quad gets base 4, so 0, 1, 2, 0, 2, 3 is stored as 4, 5, 6, 4, 6, 7.
    auto base = static_cast<std::uint32_t>(allVertices.size());
    allVertices.insert(allVertices.end(), vertices.begin(), vertices.end());
    auto firstIndex = static_cast<std::uint32_t>(allIndices.size());
    // Leftover indices that make no full triangle are dropped: 7 become 6.
    std::size_t whole = indices.size() - indices.size() % 3;
    for (std::size_t i = 0; i < whole; ++i) {
        // An index past the vertices given would read another element's vertex; point it at the first.
        std::uint32_t index = indices[i] < vertices.size() ? indices[i] : 0;
        allIndices.push_back(base + index);
    }
    // Only the latest command may be extended, since joining across a mesh would change the
    // drawing order. When it is a run, it is the last one in allRuns and its indices end where the
    // new ones start, so raising indexCount is enough.
    bool continues =
        !allCommands.empty() && !allCommands.back().isMesh && allCommands.back().frame == currentFrame;
    if (continues) {
        Run& last = allRuns.back();
        if (last.texture == texture && last.clip == clip) {
            last.indexCount += static_cast<std::uint32_t>(whole);
            return;
        }
    }
    allRuns.push_back({texture, clip, firstIndex, static_cast<std::uint32_t>(whole)});
    allCommands.push_back({false, allRuns.size() - 1, currentFrame});
}

void UiBatch::AddQuad(const Rect& rect, const Color& color, const Texture* texture, const Rect& uv) {
    // Corners from the top left, clockwise; uv v runs down the picture.
    const UiVertex corners[4] = {
        {{rect.xMin(), rect.yMax()}, {uv.xMin(), uv.yMin()}, color},
        {{rect.xMax(), rect.yMax()}, {uv.xMax(), uv.yMin()}, color},
        {{rect.xMax(), rect.yMin()}, {uv.xMax(), uv.yMax()}, color},
        {{rect.xMin(), rect.yMin()}, {uv.xMin(), uv.yMax()}, color},
    };
    static constexpr std::uint16_t QUAD[6] = {0, 1, 2, 0, 2, 3};
    AddTriangles(texture, corners, QUAD);
}

void UiBatch::AddMesh(const MeshRenderer& renderer) {
    AddMesh(renderer, Matrix4x4::identity());
}

void UiBatch::AddMesh(const MeshRenderer& renderer, const Matrix4x4& worldToFrame) {
    allMeshes.push_back({&renderer, worldToFrame, CurrentClip()});
    allCommands.push_back({true, allMeshes.size() - 1, currentFrame});
}

// The current frame is kept, so a painter that sets none draws in the one set before.
void UiBatch::Clear() {
    clipStack.clear();
    allVertices.clear();
    allIndices.clear();
    allRuns.clear();
    allMeshes.clear();
    allCommands.clear();
}

} // namespace engine
