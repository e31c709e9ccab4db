#pragma once

#include "engine/core/Color.h"

#include <memory>

namespace engine {
class Texture;
}

/// The court's procedural pictures, made once and shared.
namespace ArtTextures {

/// A knotted net: white diamond-lattice lines on clear, one diamond per texture repeat.
const std::shared_ptr<engine::Texture>& Net();
/// A soft round blob, dark in the middle and clear at the rim.
const std::shared_ptr<engine::Texture>& ShadowBlob();
/// A soft glow for the leader's highlight.
const std::shared_ptr<engine::Texture>& Glow();
/// Floor planks in two tones with seams, tiling.
std::shared_ptr<engine::Texture> Planks(engine::Color light, engine::Color seam);
/// A backdrop: a sky gradient over a skyline or stands, for the five arena looks (1 to 5).
std::shared_ptr<engine::Texture> Backdrop(int envType);
/// A row of the crowd: people in coloured shirts, some with their arms up, on clear, tiling sideways.
/// `seed` gives each row its own people.
std::shared_ptr<engine::Texture> Crowd(int seed);
/// The padded back wall: soft vertical panels over a darker skirting, in the look's colour.
std::shared_ptr<engine::Texture> WallPanels(engine::Color base);
/// The advertising boards along the court: stripes and dots in the look's colours.
std::shared_ptr<engine::Texture> Boards(engine::Color base, engine::Color accent);

} // namespace ArtTextures
