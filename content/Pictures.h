#pragma once

#include "game/extras/ModifierType.h"
#include "game/progression/Picture.h"

#include "engine/core/Color.h"

#include <string>

/// The game's procedural pictures: item icons, empty-slot icons, flags and modifier icons, drawn as small
/// RGBA pictures. Sizes are in pixels, square.
namespace Pictures {

inline constexpr int ICON_SIZE = 64;
inline constexpr int SMALL_ICON_SIZE = 32;

/// A round face on a coloured disc, with the jersey's collar below it.
PictureRef CharacterIcon(const std::string& name, engine::Color background, engine::Color skin,
                         engine::Color jersey, int size);
/// A backboard with a ring and a hint of net.
PictureRef HoopIcon(const std::string& name, engine::Color board, engine::Color ring, int size);
/// A small round creature with ears.
PictureRef PetIcon(const std::string& name, engine::Color body, int size);
/// A grey slot with a question mark-like ring, for what is not chosen or not met yet.
PictureRef EmptySlotIcon(const std::string& name, int size);
/// The tour flag: stripes with a starred corner.
PictureRef StripesFlag(const std::string& name, int width, int height);
/// One glyph per modifier; None is an empty ring.
PictureRef ModifierIcon(ModifierType type, int size);
/// The game's own icon for the desktop: a ball dropping through a hoop on a rounded court-blue square,
/// drawn four times over and averaged, so that its edges are smooth at every size.
PictureRef AppIcon(int size);

} // namespace Pictures
