#pragma once

#include "game/progression/Picture.h"

#include <memory>

namespace engine {
class Texture;
}

/// The texture that shows a picture of the game (an icon, a flag), made once per picture and shared.
/// Null for no picture.
std::shared_ptr<engine::Texture> PictureTexture(const PictureRef& picture);
