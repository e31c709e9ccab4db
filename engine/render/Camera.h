#pragma once

// A view of the scene: perspective for the court, orthographic for the interface.
//
//   auto* camera = engine::GameObject::Create("Main Camera")->AddComponent<engine::Camera>();
//   camera->transform()->SetPosition({0, 4, -12});
//   camera->fieldOfView = 50;
//   camera->backgroundColor = engine::Color::Hex(0x9FD8F5);
//   camera->cullingMask = ~(1u << 5);        // everything but layer 5
//
// Cameras look along their transform's forward (+z), draw in order of depth (lower first) into their
// viewport rectangle of the game frame, and keep to the layers of their culling mask. Screen points are
// pixels of the game frame with the origin at the bottom left; viewport points run 0 to 1; the z of both
// is the distance in front of the camera.

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector3.h"

#include <cstdint>
#include <vector>

namespace engine {

enum class CameraClearFlags { SolidColor, Depth, Nothing };

struct Ray {
    Vector3 origin;
    Vector3 direction;
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera : public Component {
public:
    bool orthographic = false;
    /// Vertical, degrees.
    float fieldOfView = 60.0f;
    /// Half the view's height in world units.
    float orthographicSize = 5.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    Color backgroundColor = Color::Hex(0x9FD8F5);
    std::uint32_t cullingMask = 0xFFFFFFFFu;
    float depth = 0.0f;
    /// The part of the game frame drawn into, 0 to 1.
    Rect rect{0.0f, 0.0f, 1.0f, 1.0f};

    /// Width over height of what the camera draws.
    float aspect() const;
    Matrix4x4 projectionMatrix() const;
    /// From world space to the camera's, where it looks along -z (as GL expects).
    Matrix4x4 worldToCameraMatrix() const;
    bool DrawsLayer(int layer) const { return layer >= 0 && layer < 32 && (cullingMask >> layer) & 1u; }

    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Vector3 ScreenToViewportPoint(const Vector3& screen) const;
    Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
    Ray ScreenPointToRay(const Vector3& screen) const;

    /// The enabled camera of an active object with the lowest depth; null when there is none.
    static Camera* main();
    /// Enabled cameras of active objects, by depth, then by the order they were enabled.
    static std::vector<Camera*> allCameras();

    void OnEnable() override;
    void OnDisable() override;
    ~Camera() override;

private:
    bool listed = false;
    // The view matrix, kept until the camera's transform moves: many points are projected a frame. A copy
    // of the camera (on another transform) starts without it.
    struct View {
        Matrix4x4 matrix;
        std::uint64_t version = 0;
        bool known = false;
        View() = default;
        View(const View&) {}
        View& operator=(const View&) {
            known = false;
            return *this;
        }
    };
    mutable View view;
    // The projection, kept while the lens and the aspect stay as they were.
    struct Projection {
        Matrix4x4 matrix;
        float lens[6] = {};
        bool known = false;
    };
    mutable Projection projection;
};

} // namespace engine
