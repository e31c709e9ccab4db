#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Vector3.h"

namespace engine {
class Camera;
class Transform;
} // namespace engine

/// On the court's camera: moves the camera back until the whole play area (the floor, the ceiling, both
/// walls and the depth between them) shows below the top bar of the screen, on any screen shape, and
/// fits the score bar into that top band. It fits again whenever the screen changes size.
class CourtCamera : public engine::Component {
public:
    /// The box that must stay in view, world units.
    engine::Vector3 playMin;
    engine::Vector3 playMax;
    /// When set, the box's width follows this object's x scale (the play area, fitted to the screen's
    /// shape), plus `widthMargin` on each side.
    engine::Ref<engine::Transform> widthFrom;
    float widthMargin = 0.15f;
    /// The share of the screen's height the top bar covers; the court shows below it.
    float topBarShare = 0.15f;
    /// Free space left at the screen's sides and bottom, a share of the screen.
    float sideMargin = 0.02f;
    float bottomMargin = 0.03f;
    /// How far the camera looks down, degrees: the floor shows and the ring reads as an ellipse.
    float pitchDegrees = 6.0f;
    /// Placed in the top band, facing the camera, scaled to the band; its design width and height.
    engine::Ref<engine::Transform> topBar;
    engine::Vector3 topBarSize{7.6f, 1.1f, 0.0f};
    /// Placed in the middle of the court's part of the screen (the countdown's words).
    engine::Ref<engine::Transform> banner;

    void Start() override;
    void LateUpdate() override;

    /// Fits the camera to the current screen.
    void Fit();
    /// The viewport height under which the court shows (1 minus the top bar).
    float CourtTop() const { return 1.0f - topBarShare; }
    /// Whether a world point shows in the court's part of the screen.
    bool InView(const engine::Vector3& world) const;

private:
    int fittedWidth = 0;
    int fittedHeight = 0;
    float fittedPlayWidth = 0.0f;
};
