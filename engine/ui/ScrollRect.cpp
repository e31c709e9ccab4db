/*
 * Moves a content rectangle inside a view by drag, by inertia and by a spring at the edges. Edge
 * handling starts in GetBounds, which brings both rectangles into the view's own space, and
 * CalculateOffset turns them into the correction that closes a gap. The drag handlers store a
 * start point and place the content relative to it. LateUpdate measures speed while the drag lasts
 * and, once it ends, spends that same velocity on running on or springing back.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/core/Mathf.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"

#include <cmath>
#include <limits>

namespace engine {

namespace {

// Axis 0 is x and anything else is y, which lets the loops below treat both directions with one
// body.
float Axis(Vector2 v, int axis) {
    return axis == 0 ? v.x : v.y;
}
void SetAxis(Vector2& v, int axis, float value) {
    (axis == 0 ? v.x : v.y) = value;
}

// How far content pulled `overStretching` past an edge moves: less and less the further it goes.
float RubberDelta(float overStretching, float viewSize) {
    // An empty view would divide by zero below, so it gives no stretch.
    if (viewSize <= 0.0f) {
        return 0.0f;
    }
    // The result approaches viewSize but never passes it. Pulled 100 past the edge of a 200 wide
    // view: 100 * 0.55 / 200 + 1 = 1.275, and (1 - 1 / 1.275) * 200 is about 43.
    return (1.0f - 1.0f / (std::fabs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize *
           Mathf::Sign(overStretching);
}

// A critically damped spring towards `target`.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // Keeps omega finite when the caller's elasticity is 0.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // A step that would pass the target ends exactly on it with zero velocity, so the spring does
    // not swing to the other side.
    if ((target - current > 0.0f) == (output > target)) {
        output = target;
        velocity = dt > 0.0f ? (output - target) / dt : 0.0f;
    }
    return output;
}

} // namespace

// Null only when there is neither a viewport nor a game object to fall back on; callers check for
// it.
RectTransform* ScrollRect::View() const {
    if (RectTransform* view = viewport.get()) {
        return view;
    }
    return gameObject() ? gameObject()->rectTransform() : nullptr;
}

bool ScrollRect::GetBounds(Bounds& contentBounds, Bounds& viewBounds) const {
    RectTransform* view = View();
    RectTransform* moving = content.get();
    if (!view || !moving) {
        return false;
    }
    Rect viewRect = view->rect();
    viewBounds = {{viewRect.xMin(), viewRect.yMin()}, {viewRect.xMax(), viewRect.yMax()}};
    // Going through world space takes the content's scale and rotation into account; the min and
    // max of the four moved corners then give an upright box around it.
    Matrix4x4 toView = view->worldToLocalMatrix() * moving->localToWorldMatrix();
    Rect r = moving->rect();
    Vector2 corners[4] = {
        {r.xMin(), r.yMin()}, {r.xMax(), r.yMin()}, {r.xMax(), r.yMax()}, {r.xMin(), r.yMax()}};
    float inf = std::numeric_limits<float>::infinity();
    contentBounds = {{inf, inf}, {-inf, -inf}};
    for (Vector2 corner : corners) {
        Vector3 p = toView.MultiplyPoint({corner.x, corner.y, 0.0f});
        contentBounds.min = {std::min(contentBounds.min.x, p.x), std::min(contentBounds.min.y, p.y)};
        contentBounds.max = {std::max(contentBounds.max.x, p.x), std::max(contentBounds.max.y, p.y)};
    }
    // Content smaller than the view behaves as if it filled it, placed by its pivot.
    Vector2 pivot = moving->pivot();
    for (int axis = 0; axis < 2; ++axis) {
        // With a view from 0 to 300, content from 100 to 200 and pivot 0.5, excess is 200 and
        // shift 100, so the bounds become 0 to 300. After this the content is at least as large as
        // the view on both axes.
        float excess = Axis(viewBounds.size(), axis) - Axis(contentBounds.size(), axis);
        if (excess > 0.0f) {
            float shift = excess * Axis(pivot, axis);
            SetAxis(contentBounds.min, axis, Axis(contentBounds.min, axis) - shift);
            SetAxis(contentBounds.max, axis, Axis(contentBounds.max, axis) + excess - shift);
        }
    }
    return true;
}

// Returns what must be added to a move of `delta` so that no gap shows at an edge; zero means the
// move is fine as it is. Content starting at -50 in a view starting at 0, moved by 80, would start
// at 30, so offset.x is -30.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset;
    Bounds contentBounds, viewBounds;
    if (movementType == MovementType::Unrestricted || !GetBounds(contentBounds, viewBounds)) {
        return offset;
    }
    for (int axis = 0; axis < 2; ++axis) {
        // A locked axis gets no correction, since SetContentAnchoredPosition would discard it
        // anyway.
        if (!(axis == 0 ? horizontal : vertical)) {
            continue;
        }
        float min = Axis(contentBounds.min, axis) + Axis(delta, axis);
        float max = Axis(contentBounds.max, axis) + Axis(delta, axis);
        if (axis == 0) {
            if (min > viewBounds.min.x) {
                offset.x = viewBounds.min.x - min;
            } else if (max < viewBounds.max.x) {
                offset.x = viewBounds.max.x - max;
            }
        } else {
            if (max < viewBounds.max.y) {
                offset.y = viewBounds.max.y - max;
            } else if (min > viewBounds.min.y) {
                offset.y = viewBounds.min.y - min;
            }
        }
    }
    return offset;
}

// Drag and free movement both end here, so the axis locks and the change event apply to each of
// them alike.
void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
    RectTransform* moving = content.get();
    if (!moving) {
        return;
    }
    Vector2 current = moving->anchoredPosition();
    if (!horizontal) {
        position.x = current.x;
    }
    if (!vertical) {
        position.y = current.y;
    }
    if (position != current) {
        moving->SetAnchoredPosition(position);
        // Raised after the move, so the reported position is computed from the new place.
        onValueChanged.Invoke(normalizedPosition());
    }
}

float ScrollRect::Normalized(int axis) const {
    Bounds contentBounds, viewBounds;
    if (!GetBounds(contentBounds, viewBounds)) {
        return 0.0f;
    }
    float hidden = Axis(contentBounds.size(), axis) - Axis(viewBounds.size(), axis);
    // With nothing hidden the division below has no meaning, so the answer is just one end or the
    // other.
    if (hidden <= 0.001f) {
        return Axis(viewBounds.min, axis) > Axis(contentBounds.min, axis) ? 1.0f : 0.0f;
    }
    // Content from -150 to 450 in a view from 0 to 300 hides 300, and 150 / 300 gives 0.5. The
    // result is not clamped: content stretched past an edge reads below 0 or above 1.
    return (Axis(viewBounds.min, axis) - Axis(contentBounds.min, axis)) / hidden;
}

// The inverse of Normalized: finds where the content's lower edge has to be and shifts by the
// difference. It ignores the horizontal and vertical locks, does not clamp `value` and leaves the
// velocity running.
void ScrollRect::SetNormalized(int axis, float value) {
    Bounds contentBounds, viewBounds;
    RectTransform* moving = content.get();
    if (!moving || !GetBounds(contentBounds, viewBounds)) {
        return;
    }
    float hidden = Axis(contentBounds.size(), axis) - Axis(viewBounds.size(), axis);
    float wantedMin = Axis(viewBounds.min, axis) - value * hidden;
    Vector2 position = moving->anchoredPosition();
    SetAxis(position, axis, Axis(position, axis) + wantedMin - Axis(contentBounds.min, axis));
    if (position != moving->anchoredPosition()) {
        moving->SetAnchoredPosition(position);
        onValueChanged.Invoke(normalizedPosition());
    }
}

float ScrollRect::horizontalNormalizedPosition() const {
    return Normalized(0);
}
void ScrollRect::SetHorizontalNormalizedPosition(float value) {
    SetNormalized(0, value);
}
float ScrollRect::verticalNormalizedPosition() const {
    return Normalized(1);
}
void ScrollRect::SetVerticalNormalizedPosition(float value) {
    SetNormalized(1, value);
}
void ScrollRect::SetNormalizedPosition(Vector2 value) {
    // The axes move one after the other, so a change in both raises onValueChanged twice, the
    // first time with y still at its old value.
    SetNormalized(0, value.x);
    SetNormalized(1, value.y);
}

// The pointer is measured in the view's space, not the content's, because the content moves during
// the drag and would shift its own reference.
bool ScrollRect::PointerInView(const PointerEventData& data, Vector2& local) const {
    RectTransform* view = View();
    Canvas* canvas = Canvas::RootOf(transform());
    if (!view || !canvas) {
        return false;
    }
    return Canvas::ToLocal(canvas->CanvasMatrix(*view), canvas->ScreenToCanvas(data.position), local);
}

void ScrollRect::OnDisable() {
    isDragging = false;
    // Makes the next LateUpdate take a fresh previous position, so a move made while disabled is
    // not read as speed.
    hasPrevious = false;
    currentVelocity = {};
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) {
    // Ends a run still in progress, so its speed does not blend into the one measured during the
    // coming drag.
    currentVelocity = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& data) {
    RectTransform* moving = content.get();
    // Writes pointerStartLocal as a side effect. On failure isDragging is not set here, and OnDrag
    // ignores events while it is false.
    if (!moving || !PointerInView(data, pointerStartLocal)) {
        return;
    }
    contentStartPosition = moving->anchoredPosition();
    isDragging = true;
}

void ScrollRect::OnDrag(PointerEventData& data) {
    RectTransform* moving = content.get();
    Vector2 local;
    if (!isDragging || !moving || !PointerInView(data, local)) {
        return;
    }
    // Computed from the start of the drag rather than added up event by event, so stretching and
    // clamping leave no drift when the pointer comes back.
    Vector2 position = contentStartPosition + (local - pointerStartLocal);
    Vector2 offset = CalculateOffset(position - moving->anchoredPosition());
    // Puts the content exactly on the edge, which is the final place for Clamped; Elastic then
    // gives back part of the pull.
    position += offset;
    if (movementType == MovementType::Elastic) {
        Bounds contentBounds, viewBounds;
        // The result needs no check: content was tested above and PointerInView fails without a
        // view.
        GetBounds(contentBounds, viewBounds);
        if (offset.x != 0.0f) {
            // Offset points back inside, so subtracting its rubber value moves outwards again: an
            // offset of -100 in a 200 wide view leaves the content about 43 past the edge.
            position.x -= RubberDelta(offset.x, viewBounds.size().x);
        }
        if (offset.y != 0.0f) {
            position.y -= RubberDelta(offset.y, viewBounds.size().y);
        }
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    // The velocity is kept on purpose of the next LateUpdate, which carries the content on with
    // it.
    isDragging = false;
}

void ScrollRect::LateUpdate() {
    RectTransform* moving = content.get();
    if (!moving) {
        return;
    }
    // Unscaled time keeps scrolling alive while game time is slowed or stopped.
    float dt = Time::unscaledDeltaTime();
    if (!hasPrevious) {
        previousPosition = moving->anchoredPosition();
        hasPrevious = true;
    }
    Vector2 offset = CalculateOffset({});
    if (!isDragging && dt > 0.0f && (offset != Vector2{} || currentVelocity != Vector2{})) {
        Vector2 position = moving->anchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            float v = Axis(currentVelocity, axis);
            // The spring wins over inertia on an axis that is past its edge, and it starts from
            // the current velocity, so a fling runs into the stretch without a jolt.
            if (movementType == MovementType::Elastic && Axis(offset, axis) != 0.0f) {
                float p = SmoothDamp(Axis(position, axis), Axis(position, axis) + Axis(offset, axis), v,
                                     elasticity, dt);
                if (std::fabs(v) < 1.0f) {
                    v = 0.0f;
                }
                SetAxis(position, axis, p);
            } else if (inertia) {
                // Raising to dt makes the slowdown independent of frame rate: at 0.135, a speed of
                // 1000 is 135 after one second, however many frames that took.
                v *= std::pow(decelerationRate, dt);
                // Decay alone would never reach zero; cutting it off lets the outer condition go
                // quiet.
                if (std::fabs(v) < 1.0f) {
                    v = 0.0f;
                }
                SetAxis(position, axis, Axis(position, axis) + v * dt);
            } else {
                v = 0.0f;
            }
            SetAxis(currentVelocity, axis, v);
        }
        if (movementType == MovementType::Clamped) {
            // Tests the whole step of this frame before it is applied, so Clamped content never
            // shows a gap in between.
            offset = CalculateOffset(position - moving->anchoredPosition());
            position += offset;
        }
        SetContentAnchoredPosition(position);
    }
    if (isDragging && inertia && dt > 0.0f) {
        Vector2 newVelocity = (moving->anchoredPosition() - previousPosition) / dt;
        // Blends over several frames so one jerky event does not decide the fling; at dt = 0.02
        // the new speed weighs 0.2. Holding still before release feeds in zeros and fades the
        // speed out.
        currentVelocity = Vector2::Lerp(currentVelocity, newVelocity, std::min(1.0f, dt * 10.0f));
    }
    // Must come after the speed is measured, or the difference would be zero.
    previousPosition = moving->anchoredPosition();
}

} // namespace engine
