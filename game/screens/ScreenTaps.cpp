/*
 * Turns an element's centre into a screen pixel, going from the element's own space through the
 * canvas to the screen. On failure `pixel` is left untouched.
 */
#include "game/screens/ScreenTaps.h"

#include "engine/core/GameObject.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Canvas.h"

bool ScreenTaps::PixelOf(const engine::Transform* element, engine::Vector2& pixel) {
    if (!element || !element->gameObject()->activeInHierarchy()) {
        return false;
    }
    engine::Canvas* canvas = engine::Canvas::RootOf(element);
    auto* rect = dynamic_cast<const engine::RectTransform*>(element);
    if (!canvas || !rect) {
        return false;
    }
    engine::Rect area = rect->rect();
    // The rectangle need not start at zero: with x = -50 and a width of 100 the centre is at 0.
    engine::Vector2 centre{area.x + area.width * 0.5f, area.y + area.height * 0.5f};
    engine::Vector2 point = engine::Canvas::ToCanvas(canvas->CanvasMatrix(*element), centre);
    pixel = canvas->CanvasToScreen(point);
    return true;
}
