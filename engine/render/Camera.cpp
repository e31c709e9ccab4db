/*
 * Turns points between world, viewport and screen space, and keeps the list of enabled cameras.
 * World points pass through the view matrix, then the projection, then the viewport rectangle; the
 * way back undoes these steps in reverse. Both matrices are cached and rebuilt only when their
 * inputs have changed, so the public lens fields can be set directly without notifying the camera.
 */
#include "engine/render/Camera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

std::vector<Camera*>& Cameras() {
    static std::vector<Camera*> list;
    return list;
}

Matrix4x4 FlipZ() {
    Matrix4x4 flip;
    flip(2, 2) = -1.0f;
    return flip;
}

} // namespace

float Camera::aspect() const {
    float width = Screen::width() * rect.width;
    float height = Screen::height() * rect.height;
    return height > 0.0f ? width / height : 1.0f;
}

Matrix4x4 Camera::projectionMatrix() const {
    float a = aspect();
    // Holds what the projection depends on. The screen size and rect need no entries of their own,
    // since they act only through the aspect.
    const float lens[6] = {
        orthographic ? 1.0f : 0.0f, fieldOfView, orthographicSize, nearClipPlane, farClipPlane, a};
    if (!projection.known || !std::equal(std::begin(lens), std::end(lens), projection.lens)) {
        projection.matrix =
            orthographic
                ? Matrix4x4::Orthographic(-orthographicSize * a, orthographicSize * a, -orthographicSize,
                                          orthographicSize, nearClipPlane, farClipPlane)
                : Matrix4x4::Perspective(fieldOfView, a, nearClipPlane, farClipPlane);
        std::copy(std::begin(lens), std::end(lens), projection.lens);
        projection.known = true;
    }
    return projection.matrix;
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    const Transform* t = transform();
    if (!view.known || t->worldVersion() != view.version) {
        // The scale is fixed at one, so a scaled parent does not stretch the view. The flip turns
        // the engine's forward +z into the -z that GL looks along.
        view.matrix = FlipZ() * Matrix4x4::TRS(t->position(), t->rotation(), Vector3::one()).Inverse();
        view.version = t->worldVersion();
        view.known = true;
    }
    return view.matrix;
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    Vector3 view = worldToCameraMatrix().MultiplyPoint(world);
    Vector3 ndc = projectionMatrix().MultiplyPoint(view);
    // Moves -1..1 to 0..1, so the centre 0 becomes 0.5. z is negated because points in front of
    // the camera have a negative view z.
    return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, -view.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
    float x = viewport.x * 2.0f - 1.0f;
    float y = viewport.y * 2.0f - 1.0f;
    // In perspective the visible height grows with distance: at 60 degrees and z = 10 the half
    // height is 10 * tan(30°), about 5.77. An orthographic view has the same height at any z.
    float halfHeight =
        orthographic ? orthographicSize : viewport.z * std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
    Vector3 view(x * halfHeight * aspect(), y * halfHeight, -viewport.z);
    return worldToCameraMatrix().Inverse().MultiplyPoint(view);
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& viewport) const {
    float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    return {(rect.x + viewport.x * rect.width) * w, (rect.y + viewport.y * rect.height) * h, viewport.z};
}

// With rect.x and rect.width both 0.5 on a frame 800 wide, x = 600 gives (600 - 400) / 400 = 0.5.
// An empty rectangle gives 0 instead of dividing by zero.
Vector3 Camera::ScreenToViewportPoint(const Vector3& screen) const {
    float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    float vw = rect.width * w, vh = rect.height * h;
    return {vw > 0 ? (screen.x - rect.x * w) / vw : 0.0f, vh > 0 ? (screen.y - rect.y * h) / vh : 0.0f,
            screen.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const {
    // Two points under the same pixel, one unit of depth apart, give the direction for both kinds
    // of projection. The ray starts on the near plane, not at the camera's position.
    Vector3 nearPoint = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane});
    Vector3 farPoint = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane + 1.0f});
    return {nearPoint, (farPoint - nearPoint).normalized()};
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> list;
    for (Camera* camera : Cameras()) {
        if (camera->isActiveAndEnabled()) {
            list.push_back(camera);
        }
    }
    // The sort must be stable so that cameras of equal depth stay in the order they were enabled.
    std::stable_sort(list.begin(), list.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return list;
}

Camera* Camera::main() {
    auto list = allCameras();
    return list.empty() ? nullptr : list.front();
}

void Camera::OnEnable() {
    if (!listed) {
        Cameras().push_back(this);
        listed = true;
    }
}

void Camera::OnDisable() {
    if (listed) {
        std::erase(Cameras(), this);
        listed = false;
    }
}

// allCameras follows the listed pointers, so a camera destroyed without OnDisable must not stay
// behind.
Camera::~Camera() {
    if (listed) {
        std::erase(Cameras(), this);
    }
}

} // namespace engine
