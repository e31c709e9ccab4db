/*
 * Holds the frame size, density and safe area in one file-wide state that the setters replace and
 * the accessors read.
 */
#include "engine/core/Screen.h"

#include <algorithm>
#include <optional>

namespace engine {

namespace {

struct State {
    int width = Screen::DEFAULT_WIDTH;
    int height = Screen::DEFAULT_HEIGHT;
    float dpi = 0.0f;
    std::optional<Rect> safeArea;
};

State state;

} // namespace

int Screen::width() {
    return state.width;
}
int Screen::height() {
    return state.height;
}
float Screen::dpi() {
    return state.dpi;
}

Rect Screen::safeArea() {
    // Worked out on each call, so without a set area it follows the latest size: 540 x 960 gives
    // (0, 0, 540, 960).
    return state.safeArea.value_or(
        Rect{0.0f, 0.0f, static_cast<float>(state.width), static_cast<float>(state.height)});
}

void Screen::Set(int width, int height, float dpi) {
    // At least 1, so a width of 0 or -5 becomes 1 and can be divided by.
    state.width = std::max(1, width);
    state.height = std::max(1, height);
    state.dpi = std::max(0.0f, dpi);
}

void Screen::SetSafeArea(const Rect& area) {
    state.safeArea = area;
}

void Screen::Reset() {
    state = State{};
}

} // namespace engine
