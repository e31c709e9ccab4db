/*
 * Chooses what each camera draws and in which order, and holds what renderers have in common: the
 * list of living ones, the frame count and writing screenshots. A frame first lets the mesh
 * renderers rebuild their meshes in PrepareRenderers; GatherPasses then filters and sorts them
 * into one pass per camera, relying on bounds that are up to date. NullRenderer goes through the
 * same steps without drawing and only counts the result.
 */
#include "engine/render/Renderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

#include <stb_image_write.h>

#include <algorithm>
#include <iterator>

namespace engine {

namespace {

std::vector<Renderer*>& Renderers() {
    static std::vector<Renderer*> list;
    return list;
}

// The fonts of this many first frames (the splash and the main menu coming in) are loaded ahead next time.
constexpr int FIRST_FRAMES = 300;

struct Sorted {
    MeshRenderer* renderer;
    float depth;
    int queue;
    int order;
};

// Whether any of the box could be on screen: false only when all eight corners lie beyond one of the clip
// volume's six faces, so a mesh that is drawn at all is never left out. `clipFromLocal` takes the mesh's
// own space to clip space.
bool MayBeSeen(const Matrix4x4& clipFromLocal, const Bounds& box) {
    int beyond[6] = {0, 0, 0, 0, 0, 0};
    for (int corner = 0; corner < 8; ++corner) {
        // Each bit of `corner` picks the low or high side of one axis: 5, binary 101, takes max x,
        // min y and max z.
        const float x = corner & 1 ? box.max.x : box.min.x;
        const float y = corner & 2 ? box.max.y : box.min.y;
        const float z = corner & 4 ? box.max.z : box.min.z;
        const Matrix4x4& c = clipFromLocal;
        float clip[4];
        for (int row = 0; row < 4; ++row) {
            clip[row] = c(row, 0) * x + c(row, 1) * y + c(row, 2) * z + c(row, 3);
        }
        const float w = clip[3];
        for (int axis = 0; axis < 3; ++axis) {
            // Comparing with w instead of dividing by it keeps corners behind the eye, where w is
            // negative, from being mirrored into view. A corner with x = -3 and w = 2 counts as
            // beyond the left face.
            beyond[2 * axis] += clip[axis] < -w;
            beyond[2 * axis + 1] += clip[axis] > w;
        }
    }
    // A count of 8 needs all corners beyond the same face. A box with corners beyond different
    // faces is kept, even if it turns out to miss the view.
    return std::none_of(std::begin(beyond), std::end(beyond), [](int count) { return count == 8; });
}

} // namespace

// Rows are stored from the top, so in an image 10 high yFromBottom 0 reads row 9. The result is
// packed as RGBA with red highest, opaque red being 0xFF0000FF; outside the image it is 0, the
// same as a fully transparent black pixel.
std::uint32_t FrameImage::At(int x, int yFromBottom) const {
    int y = height - 1 - yFromBottom;
    if (x < 0 || y < 0 || x >= width || y >= height) {
        return 0;
    }
    const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

bool FrameImage::WritePng(const std::string& path) const {
    // The PNG writer reads width * height * 4 bytes, so a buffer of another size must not reach
    // it. The cast makes the product a size_t, which large images could overflow as an int.
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<std::size_t>(width) * height * 4) {
        Log::Error("Screenshot " + path + " not written: no frame was read");
        return false;
    }
    if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
        Log::Error("Screenshot " + path + " not written: the file cannot be written");
        return false;
    }
    Log::Message("Screenshot written to " + path + " (" + std::to_string(width) + "x" +
                 std::to_string(height) + ")");
    return true;
}

Renderer::Renderer() {
    Renderers().push_back(this);
}

Renderer::~Renderer() {
    std::erase(Renderers(), this);
    // A renderer that never drew a frame reports nothing to Font.
    if (framesDrawn > 0) {
        Font::FirstFramesDrawn(false);
    }
}

void Renderer::FrameDrawn() {
    // Testing for equality after the increment makes the call once, on the 300th frame, and not on
    // those after it.
    if (++framesDrawn == FIRST_FRAMES) {
        Font::FirstFramesDrawn();
    }
}

// The most recently made renderer still alive; when it goes, the one made before it takes over.
Renderer* Renderer::active() {
    return Renderers().empty() ? nullptr : Renderers().back();
}

void Renderer::PrepareRenderers() {
    // A copy, because a PrepareDraw override that enables or disables a renderer changes the list
    // behind All() and would break a loop over it. The check inside skips those switched off in
    // the meantime.
    std::vector<MeshRenderer*> list = MeshRenderer::All();
    for (MeshRenderer* renderer : list) {
        if (renderer->isActiveAndEnabled()) {
            renderer->PrepareDraw();
        }
    }
}

std::vector<CameraPass> Renderer::GatherPasses() {
    std::vector<CameraPass> out;
    for (Camera* camera : Camera::allCameras()) {
        CameraPass pass;
        pass.camera = camera;
        Vector3 eye = camera->transform()->position();
        Vector3 forward = camera->transform()->forward();
        const Matrix4x4 viewProjection = camera->projectionMatrix() * camera->worldToCameraMatrix();
        std::vector<Sorted> opaque, transparent;
        for (MeshRenderer* r : MeshRenderer::All()) {
            if (!r->isActiveAndEnabled() || r->drawnInPlace() ||
                !camera->DrawsLayer(r->gameObject()->layer())) {
                continue;
            }
            const auto& mesh = r->mesh();
            if (!mesh || mesh->indices.empty()) {
                continue;
            }
            const Matrix4x4 model = r->drawMatrix();
            // What lies wholly outside the camera's view costs the renderer its vertices and nothing more.
            if (!MayBeSeen(viewProjection * model, mesh->bounds())) {
                continue;
            }
            Vector3 centre = model.MultiplyPoint(mesh->bounds().center());
            // Distance along the view direction, not straight to the eye: it is negative for a
            // centre behind the camera, which a large mesh may have while still in view.
            float depth = Vector3::Dot(centre - eye, forward);
            const Material* material = r->sharedMaterial().get();
            int queue = material ? material->renderQueue : 0;
            if (material && material->IsTransparent()) {
                transparent.push_back({r, depth, queue, r->sortingOrder});
            } else {
                opaque.push_back({r, depth, queue, r->sortingOrder});
            }
        }
        // Near to far within a queue, so that nearer surfaces can hide farther ones before they
        // are shaded. Ties keep the order in which the renderers were enabled, so equal depths do
        // not flicker between frames.
        std::stable_sort(opaque.begin(), opaque.end(), [](const Sorted& a, const Sorted& b) {
            return a.queue != b.queue ? a.queue < b.queue : a.depth < b.depth;
        });
        std::stable_sort(transparent.begin(), transparent.end(), [](const Sorted& a, const Sorted& b) {
            if (a.queue != b.queue) {
                return a.queue < b.queue;
            }
            if (a.order != b.order) {
                return a.order < b.order;
            }
            // Far to near, as blending needs what lies behind to be drawn first. sortingOrder is
            // compared before depth: order 0 at depth 2 draws before order 1 at depth 9.
            return a.depth > b.depth;
        });
        for (const Sorted& s : opaque) {
            pass.opaque.push_back(s.renderer);
        }
        for (const Sorted& s : transparent) {
            pass.transparent.push_back(s.renderer);
        }
        out.push_back(std::move(pass));
    }
    return out;
}

void NullRenderer::Draw() {
    FrameDrawn();
    // Meshes are rebuilt even when no passes are kept. This must come before GatherPasses, which
    // skips empty meshes and tests their bounds.
    PrepareRenderers();
    if (!keepPasses) {
        return;
    }
    passes = GatherPasses();
    frameStats = {};
    frameStats.cameras = static_cast<int>(passes.size());
    for (const CameraPass& pass : passes) {
        for (const auto* list : {&pass.opaque, &pass.transparent}) {
            for (MeshRenderer* r : *list) {
                ++frameStats.drawCalls;
                // The mesh is not null here, since GatherPasses leaves out renderers without one.
                // A renderer seen by two cameras is counted twice.
                frameStats.triangles += static_cast<int>(r->mesh()->triangleCount());
            }
        }
    }
}

bool NullRenderer::RequestScreenshot(const std::string& path) {
    Log::Error("Screenshot " + path + " not written: nothing is drawn without a window (--headless)");
    return false;
}

// Passes the request to the newest renderer; false means it was refused or that there is no
// renderer.
bool Screenshot(const std::string& path) {
    Renderer* renderer = Renderer::active();
    if (!renderer) {
        Log::Error("Screenshot " + path + " not written: there is no renderer");
        return false;
    }
    return renderer->RequestScreenshot(path);
}

} // namespace engine
