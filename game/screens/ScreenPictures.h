#pragma once

#include "game/progression/Picture.h"

namespace engine {
class RawImage;
class Text;
class Image;
class Transform;
} // namespace engine

/// Shows `picture` on `image` (nothing shown for a null picture).
void ShowPicture(engine::RawImage* image, const PictureRef& picture);

/// The city progress every screen with a trophy bar draws: "count/required", the bar's fill and its tip,
/// which shrinks away below a fill of 0.02 and slides from x -41 to 48.5 with the fill.
void DrawCityProgress(engine::Text* trophiesValue, engine::Image* trophyBarFill, engine::Transform* tip);
