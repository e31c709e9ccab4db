#pragma once

#include "engine/core/Component.h"

namespace engine {

/// Clips this element and everything under it to its rectangle, for drawing and for the pointer alike:
/// a scroll view's viewport.
class RectMask2D : public Component {};

} // namespace engine
