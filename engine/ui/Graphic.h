#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Vector2.h"
#include "engine/ui/UiMesh.h"

#include <memory>

namespace engine {

class Canvas;
class RectTransform;
class Texture;

/// Something an interface element draws: a coloured mesh over its rectangle, with one texture.
/// The canvas draws graphics in hierarchy order (a later sibling over an earlier one, children over
/// their parent); the event system finds the topmost raycast target under the pointer the same way.
class Graphic : public Component {
public:
    Color color = Color::white();
    /// Takes pointer events (and keeps them from what lies below).
    bool raycastTarget = true;
    /// Multiplies the colour while drawing; a button tints its graphic with it, leaving `color` to the game.
    Color tint = Color::white();

    RectTransform* rectTransform() const;
    /// The root canvas this graphic is drawn on, or null.
    Canvas* canvas() const;
    Color drawColor() const { return color * tint; }

    /// This element's triangles in its rectangle's space.
    virtual void PopulateMesh(UiMesh& mesh) const;
    /// The texture the mesh samples; null draws with plain white.
    virtual std::shared_ptr<Texture> mainTexture() const { return nullptr; }
    /// Whether a point in the rectangle's space hits this graphic; the rectangle by default.
    virtual bool HitTestLocal(Vector2 point) const;
};

/// Changes a graphic's triangles after it made them (a shadow, an outline). Put on the graphic's object.
class MeshModifier {
public:
    virtual ~MeshModifier() = default;
    virtual void ModifyMesh(UiMesh& mesh) const = 0;
};

} // namespace engine
