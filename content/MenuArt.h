#pragma once

#include "game/progression/Picture.h"

#include <memory>

namespace engine {
class VideoClip;
}

/// The menus' own pictures, drawn in code with soft edges: the tutorial hand, icons of the settings and
/// of the main menu, a lock, stars, a skyline for the tour map, and the promoted games' pictures and
/// videos.
namespace MenuArt {

/// A white glove pointing up, with a dark outline.
PictureRef Hand();
PictureRef Gear();
PictureRef Speaker(bool on);
PictureRef Vibration(bool on);
PictureRef Lock();
PictureRef Star(bool filled);
PictureRef Diamond();
PictureRef Trophy(unsigned color);
PictureRef Gift();
PictureRef Person();
PictureRef Shirt();
/// A city skyline at dusk, for the tour panels.
PictureRef Skyline();
/// A chevron pointing left (or right when mirrored).
PictureRef Chevron(bool right);
/// A soft round glow, white.
PictureRef Glow();
PictureRef Pin();

/// The promoted games: a still picture and a short looping video of each.
inline constexpr int PROMOTED_GAMES = 3;
PictureRef PromotionPicture(int game);
/// Begins painting the costliest pictures (the promoted games', the main menu's) on background threads,
/// so they are ready when the scene is built. Safe to call once at start; the pictures are the same.
void MakeAhead();
std::shared_ptr<engine::VideoClip> PromotionVideo(int game);

} // namespace MenuArt
