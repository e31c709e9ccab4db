#pragma once

#include "engine/core/Component.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "engine/render/UiBatch.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

class Button;
class Graphic;
class MeshModifier;
class MeshRenderer;
class RectMask2D;
class RectTransform;
class Transform;

/// The root of an interface: a reference frame of 360 x 640 units, origin at the centre, y up, scaled to
/// fit the game's portrait frame. A frame taller or wider than 9:16 makes the canvas longer on that axis,
/// so elements anchored to the edges stay at the edges. Put it on an interface element
/// (GameObject::CreateUI). Canvases under another canvas add nothing: their elements belong to the outer one.
/// 3D objects under a canvas (the previews of characters) are drawn in place, between the panels before and
/// after them, with one canvas unit to one world unit of the canvas's space.
class Canvas : public Component, public UiPainter {
public:
    static constexpr float REFERENCE_WIDTH = 360.0f;
    static constexpr float REFERENCE_HEIGHT = 640.0f;

    /// Canvases draw in this order (lower first) and the topmost takes the pointer; ties go by creation.
    int sortingOrder = 0;

    Canvas() = default;
    Canvas(const Canvas& other) = default;
    ~Canvas() override;

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    void LateUpdate() override;

    /// Records every element in drawing order, in canvas units (headless too, for tests).
    void Paint(UiBatch& batch) override;
    int paintOrder() const override { return sortingOrder; }

    /// Sizes the canvas's rectangle to the portrait frame and keeps every element (shown or hidden) at its
    /// anchored position in it. Runs each frame after LateUpdate; call it to see a change of frame at once.
    void UpdateFrame();
    /// Pixels per canvas unit.
    float scaleFactor() const;
    /// The canvas's extent in its units: 360 x 640 on a 9:16 frame.
    Vector2 size() const;
    /// A pixel of the portrait frame (origin bottom left) in canvas units (origin at the centre).
    Vector2 ScreenToCanvas(Vector2 pixel) const;
    Vector2 CanvasToScreen(Vector2 point) const;
    /// Maps a transform's local space to canvas units.
    Matrix4x4 CanvasMatrix(const Transform& transform) const;

    /// The mesh modifiers (a shadow, an outline) on an object, each with its component.
    using Modifiers = std::vector<std::pair<const Component*, const MeshModifier*>>;

    /// One thing to draw, in drawing order.
    struct Element {
        Graphic* graphic = nullptr;
        /// A 3D object's renderer under the canvas, drawn in place (null for graphics).
        MeshRenderer* renderer = nullptr;
        /// A graphic's local space, or for a renderer the world, to canvas units (with the press scale of
        /// buttons when drawing).
        Matrix4x4 matrix;
        bool clipped = false;
        /// In canvas units, when clipped.
        Rect clip;
        /// The modifiers on the graphic's object; kept by the canvas until the hierarchy changes.
        const Modifiers* modifiers = nullptr;
    };
    /// Every active, enabled graphic (and 3D renderer) under the canvas, first drawn first. With
    /// `forDrawing`, pressed buttons shrink their contents; hit tests use the elements' true places. Which
    /// elements there are is kept until the hierarchy changes; their places are worked out at every call.
    std::vector<Element> CollectElements(bool forDrawing) const;

    /// Root canvases that are active, in drawing order.
    static std::vector<Canvas*> ActiveCanvases();
    /// The outermost canvas above (or on) this transform, or null.
    static Canvas* RootOf(const Transform* transform);

    /// Maps a canvas point into an element's local space; false when the element is squashed flat.
    static bool ToLocal(const Matrix4x4& matrix, Vector2 canvasPoint, Vector2& local);
    static Vector2 ToCanvas(const Matrix4x4& matrix, Vector2 local);

private:
    // An active object under the canvas, parents before children, with what it draws or does to the rest.
    struct Node {
        const Transform* transform = nullptr;
        /// Index of the node above, -1 for the canvas itself.
        int parent = -1;
        RectTransform* rect = nullptr;
        Button* button = nullptr;
        RectMask2D* mask = nullptr;
        /// Its graphics and renderers, in component order.
        std::vector<Graphic*> graphics;
        std::vector<MeshRenderer*> renderers;
        /// Components in order: true for a graphic, false for a renderer.
        std::vector<bool> order;
        Modifiers modifiers;
    };

    static void UpdateAnchoring(Transform& node);
    void Gather(const Transform& node, int parent) const;

    mutable std::vector<Node> nodes;
    mutable std::uint64_t nodesVersion = 0;
    /// The layout version at which UpdateFrame last placed every element; 0 for never.
    std::uint64_t laidOutVersion = 0;
};

} // namespace engine
