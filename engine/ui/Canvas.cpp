/*
 * Lays out, collects and paints the interface elements under a root canvas. UpdateFrame sizes the
 * root rectangle to the screen and places the elements in it; CollectElements then flattens the
 * tree into a list with matrices and clips, which Paint sends to the batch and the event system
 * walks for hit tests. Two version numbers from World decide what is redone: one for the cached
 * node list, one for the layout. Only a canvas that is its own RootOf lays out or paints, so
 * nested ones leave their elements to the outermost.
 */
#include "engine/ui/Canvas.h"
#include "engine/core/World.h"

#include "engine/core/RectTransform.h"
#include "engine/core/Screen.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask2D.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

std::vector<Canvas*> canvases;

// Rectangles that do not meet give zero width or height, never a negative one: spans 0 to 100 and
// 150 to 200 start at 150 with width 0.
Rect Intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.xMin(), b.xMin());
    float y0 = std::max(a.yMin(), b.yMin());
    float x1 = std::min(a.xMax(), b.xMax());
    float y1 = std::min(a.yMax(), b.yMax());
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// The result is axis-aligned, so a rotated rectangle yields the larger upright box around it. All
// four corners are needed because rotation can make any of them the extreme one.
Rect Bounds(const Matrix4x4& matrix, const Rect& r) {
    Vector2 corners[4] = {
        Canvas::ToCanvas(matrix, {r.xMin(), r.yMin()}), Canvas::ToCanvas(matrix, {r.xMax(), r.yMin()}),
        Canvas::ToCanvas(matrix, {r.xMax(), r.yMax()}), Canvas::ToCanvas(matrix, {r.xMin(), r.yMax()})};
    float x0 = corners[0].x, x1 = corners[0].x, y0 = corners[0].y, y1 = corners[0].y;
    for (const Vector2& c : corners) {
        x0 = std::min(x0, c.x);
        x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y);
        y1 = std::max(y1, c.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// Scales about a point of the canvas.
Matrix4x4 ScaleAbout(Vector2 point, float scale) {
    Matrix4x4 m;
    m(0, 0) = scale;
    m(1, 1) = scale;
    // The offset keeps the point itself in place: at x = 100 and scale 0.94, 100 * 0.94 + 6 is 100
    // again.
    m(0, 3) = point.x * (1.0f - scale);
    m(1, 3) = point.y * (1.0f - scale);
    return m;
}

} // namespace

Canvas::~Canvas() {
    std::erase(canvases, this);
}

void Canvas::Awake() {
    if (std::find(canvases.begin(), canvases.end(), this) == canvases.end()) {
        canvases.push_back(this);
    }
    UiPainter::Register(this);
    UpdateFrame();
}

void Canvas::OnEnable() {
    UpdateFrame();
}

void Canvas::OnDestroy() {
    std::erase(canvases, this);
    UiPainter::Unregister(this);
}

void Canvas::Paint(UiBatch& batch) {
    if (!isActiveAndEnabled() || RootOf(transform()) != this) {
        return;
    }
    // Must come before collecting, so that the matrices below are taken from elements already at
    // their places.
    UpdateFrame();
    Vector2 extent = size();
    batch.SetFrame(Rect(-extent.x * 0.5f, -extent.y * 0.5f, extent.x, extent.y));
    UiMesh mesh;
    for (const Element& element : CollectElements(true)) {
        if (element.clipped) {
            batch.PushClip(element.clip);
        }
        if (Graphic* graphic = element.graphic) {
            mesh.Clear();
            graphic->PopulateMesh(mesh);
            // Modifiers work in the graphic's local space, before the vertices go to canvas units,
            // so what they add moves and shrinks with the graphic. Their enabled state is tested
            // again here because the node list is cached.
            if (element.modifiers) {
                for (const auto& [component, modifier] : *element.modifiers) {
                    if (component->isActiveAndEnabled()) {
                        modifier->ModifyMesh(mesh);
                    }
                }
            }
            for (UiVertex& vertex : mesh.vertices) {
                vertex.position = ToCanvas(element.matrix, vertex.position);
            }
            std::shared_ptr<Texture> texture = graphic->mainTexture();
            batch.AddTriangles(texture.get(), mesh.vertices, mesh.indices);
        } else if (element.renderer) {
            batch.AddMesh(*element.renderer, element.matrix);
        }
        if (element.clipped) {
            batch.PopClip();
        }
    }
}

void Canvas::LateUpdate() {
    UpdateFrame();
}

// The smaller ratio wins, so the whole reference frame fits. On 1080 x 2400 the ratios are 3 and
// 3.75; the factor is 3 and size() gives 360 x 800. The minimum of one pixel keeps the factor
// above zero, as size() divides by it.
float Canvas::scaleFactor() const {
    float w = static_cast<float>(std::max(1, Screen::width()));
    float h = static_cast<float>(std::max(1, Screen::height()));
    return std::min(w / REFERENCE_WIDTH, h / REFERENCE_HEIGHT);
}

Vector2 Canvas::size() const {
    float scale = scaleFactor();
    return {static_cast<float>(std::max(1, Screen::width())) / scale,
            static_cast<float>(std::max(1, Screen::height())) / scale};
}

void Canvas::UpdateFrame() {
    RectTransform* rt = gameObject() ? gameObject()->rectTransform() : nullptr;
    if (!rt || RootOf(transform()) != this) {
        return;
    }
    Vector2 frame = size();
    // Written only on a difference, since changing the rectangle changes the layout version and
    // would force a full pass every frame.
    if (rt->sizeDelta() != frame || rt->anchorMin() != Vector2{0.5f, 0.5f} ||
        rt->anchorMax() != Vector2{0.5f, 0.5f}) {
        rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rt->SetPivot({0.5f, 0.5f});
        rt->SetSizeDelta(frame);
    }
    // Laying out moves local positions only, which no rectangle depends on, so after one pass every
    // element stays placed until a rectangle, a parent or the set of elements changes.
    std::uint64_t layout = World::Get().layoutVersion();
    if (laidOutVersion == layout) {
        return;
    }
    for (Transform* child : transform()->Children()) {
        UpdateAnchoring(*child);
    }
    laidOutVersion = layout;
}

// A node is placed before its children, and plain transforms are passed through so that rectangles
// below them are still reached.
void Canvas::UpdateAnchoring(Transform& node) {
    if (RectTransform* rt = node.AsRectTransform()) {
        rt->UpdateAnchoring();
    }
    for (Transform* child : node.Children()) {
        UpdateAnchoring(*child);
    }
}

// On a 1080 x 1920 screen the factor is 3, so the top right pixel position (1080, 1920) becomes
// (180, 320). CanvasToScreen is the inverse.
Vector2 Canvas::ScreenToCanvas(Vector2 pixel) const {
    float scale = scaleFactor();
    return {(pixel.x - Screen::width() * 0.5f) / scale, (pixel.y - Screen::height() * 0.5f) / scale};
}

Vector2 Canvas::CanvasToScreen(Vector2 point) const {
    float scale = scaleFactor();
    return {point.x * scale + Screen::width() * 0.5f, point.y * scale + Screen::height() * 0.5f};
}

Matrix4x4 Canvas::CanvasMatrix(const Transform& node) const {
    return transform()->worldToLocalMatrix() * node.localToWorldMatrix();
}

// Inverts the 2D part of the matrix by its determinant. With scale 2 and offset 10, x = 30 gives
// (30 - 10) / 2 = 10. A determinant near zero or not finite has no usable inverse; local is then
// left untouched.
bool Canvas::ToLocal(const Matrix4x4& m, Vector2 p, Vector2& local) {
    float a = m(0, 0), b = m(0, 1), c = m(1, 0), d = m(1, 1);
    float det = a * d - b * c;
    if (!std::isfinite(det) || std::fabs(det) < 1e-10f) {
        return false;
    }
    float x = p.x - m(0, 3);
    float y = p.y - m(1, 3);
    local = {(d * x - b * y) / det, (a * y - c * x) / det};
    return true;
}

Vector2 Canvas::ToCanvas(const Matrix4x4& m, Vector2 p) {
    return {m(0, 0) * p.x + m(0, 1) * p.y + m(0, 3), m(1, 0) * p.x + m(1, 1) * p.y + m(1, 3)};
}

std::vector<Canvas::Element> Canvas::CollectElements(bool forDrawing) const {
    std::vector<Element> out;
    if (!isActiveAndEnabled()) {
        return out;
    }
    std::uint64_t version = World::Get().hierarchyVersion();
    // The cached nodes hold raw pointers, so they are gathered again as soon as the hierarchy
    // version moves.
    if (nodesVersion != version) {
        nodes.clear();
        Gather(*transform(), -1);
        nodesVersion = version;
    }
    bool laidOut = laidOutVersion == World::Get().layoutVersion();
    Matrix4x4 fromWorld = transform()->worldToLocalMatrix();
    // What each node hands to its children: the press scale of buttons above and the clip of masks above.
    struct Passed {
        Matrix4x4 press;
        bool clipped = false;
        Rect clip;
    };
    std::vector<Passed> passed(nodes.size());
    // Parents stand before their children in nodes, so the parent's entry in passed is already
    // final when a child reads it.
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const Node& node = nodes[i];
        Passed from = node.parent >= 0 ? passed[static_cast<std::size_t>(node.parent)] : Passed{};
        // The layout has changed since UpdateFrame last ran. Placing the node here, after its
        // parents, makes the matrix below current.
        if (node.rect && !laidOut) {
            node.rect->UpdateAnchoring();
        }
        Matrix4x4 matrix = from.press * (fromWorld * node.transform->localToWorldMatrix());
        Passed& mine = passed[i];
        mine = from;
        if (forDrawing && node.button && node.button->isActiveAndEnabled() &&
            std::fabs(node.button->visualScale() - 1.0f) > 1e-4f) {
            // The pivot is the button's local origin in canvas units, with the shrinking of outer
            // buttons already included. Putting the new scale on the left therefore nests presses
            // correctly for all descendants.
            Vector2 pivot = ToCanvas(matrix, {0.0f, 0.0f});
            mine.press = ScaleAbout(pivot, node.button->visualScale()) * from.press;
            matrix = ScaleAbout(pivot, node.button->visualScale()) * matrix;
        }
        if (node.mask && node.rect) {
            // The mask's own graphics are clipped by it too, as the elements below take mine.clip.
            // Nested masks can only narrow the clip.
            Rect own = Bounds(matrix, node.rect->rect());
            mine.clip = mine.clipped ? Intersect(mine.clip, own) : own;
            mine.clipped = true;
        }
        std::size_t g = 0, r = 0;
        for (bool isGraphic : node.order) {
            if (isGraphic) {
                out.push_back(
                    {node.graphics[g++], nullptr, matrix, mine.clipped, mine.clip, &node.modifiers});
            } else {
                // This matrix starts from world space, so the node's own localToWorldMatrix is
                // left out.
                out.push_back(
                    {nullptr, node.renderers[r++], from.press * fromWorld, mine.clipped, mine.clip});
            }
        }
    }
    return out;
}

void Canvas::Gather(const Transform& node, int parent) const {
    GameObject* object = node.gameObject();
    // Returning here drops the whole subtree, not just this object.
    if (!object || !object->activeInHierarchy()) {
        return;
    }
    Node entry;
    entry.transform = &node;
    entry.parent = parent;
    entry.rect = object->rectTransform();
    entry.button = object->GetComponent<Button>();
    if (auto* mask = object->GetComponent<RectMask2D>(); mask && mask->isActiveAndEnabled()) {
        entry.mask = mask;
    }
    for (const auto& component : object->components()) {
        if (!component->alive() || !component->enabled()) {
            continue;
        }
        if (auto* modifier = dynamic_cast<const MeshModifier*>(component.get())) {
            entry.modifiers.emplace_back(component.get(), modifier);
        }
        if (auto* graphic = dynamic_cast<Graphic*>(component.get())) {
            entry.graphics.push_back(graphic);
            entry.order.push_back(true);
        } else if (auto* renderer = dynamic_cast<MeshRenderer*>(component.get())) {
            // The cameras leave it to the canvas.
            renderer->SetDrawnInPlace(true);
            entry.renderers.push_back(renderer);
            entry.order.push_back(false);
        }
    }
    // The index is taken before the push and handed to the children. A pointer to the entry would
    // not do, because the vector may reallocate as they are added.
    int index = static_cast<int>(nodes.size());
    nodes.push_back(std::move(entry));
    for (const Transform* child : node.Children()) {
        Gather(*child, index);
    }
}

std::vector<Canvas*> Canvas::ActiveCanvases() {
    std::vector<Canvas*> out;
    for (Canvas* canvas : canvases) {
        if (canvas->isActiveAndEnabled() && RootOf(canvas->transform()) == canvas) {
            out.push_back(canvas);
        }
    }
    // Lowest first suits painting; hit testing walks the result backwards to meet the topmost
    // canvas first.
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) {
            return a->sortingOrder < b->sortingOrder;
        }
        return a->creationIndex() < b->creationIndex();
    });
    return out;
}

// Walks all the way up and keeps overwriting, so the last canvas found is the outermost. Whether
// that canvas is enabled is not checked here, so a nested canvas does not take over when the outer
// one is disabled.
Canvas* Canvas::RootOf(const Transform* transform) {
    Canvas* root = nullptr;
    for (const Transform* t = transform; t; t = t->parent()) {
        if (GameObject* object = t->gameObject()) {
            if (Canvas* canvas = object->GetComponent<Canvas>()) {
                root = canvas;
            }
        }
    }
    return root;
}

} // namespace engine
