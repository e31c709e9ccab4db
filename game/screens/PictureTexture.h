#pragma once

#include "game/progression/Picture.h"

#include <memory>

namespace engine {
class RawImage;
class Texture;
class Text;
class Image;
class Transform;
} // namespace engine

/// The texture of a picture the game drew, made once per picture and shared by every element showing it.
std::shared_ptr<engine::Texture> TextureOf(const PictureRef& picture);
/// Shows `picture` on `image` (nothing shown for a null picture).
void ShowPicture(engine::RawImage* image, const PictureRef& picture);

/// The city progress every screen with a trophy bar draws: "count/required", the bar's fill and its tip,
/// which shrinks away below a fill of 0.02 and slides from x -41 to 48.5 with the fill.
void DrawCityProgress(engine::Text* trophiesValue, engine::Image* trophyBarFill, engine::Transform* tip);
