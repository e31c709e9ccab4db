#pragma once

#include "engine/core/Vector2.h"

namespace engine {
class Transform;
}

/// Where an interface element shows on the screen, so tools and tests can tap it through the input
/// system as a finger would.
namespace ScreenTaps {

/// The pixel (origin bottom left) at the centre of `element`; false when it is not under a canvas or not
/// active in the hierarchy.
bool PixelOf(const engine::Transform* element, engine::Vector2& pixel);

} // namespace ScreenTaps
