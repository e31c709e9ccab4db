#pragma once

#include "engine/core/Prefab.h"

#include <memory>
#include <vector>

namespace engine {
class Texture;
}

/// The templates and pictures of the match extras: leaves, spirals, the diamond, the particle effects,
/// the crowd's flashes and the leader's highlight.
namespace ExtrasTemplates {

/// Three leaves of different shapes and colours; each carries a Leaf.
std::vector<engine::Prefab> Leaves();
/// A ring of light that rises over the court; it carries a Spiral.
engine::Prefab Spiral();
/// A diamond: the root with "diamond" (the gem), "Shine1", "Shine2", and a trigger carrying a Diamond.
engine::Prefab Diamond();
/// Confetti bursting up from the hoop.
engine::Prefab ConfettiBlast();
/// Confetti falling over the whole court.
engine::Prefab ConfettiShower();
/// Sparkles bursting where a diamond is taken.
engine::Prefab DiamondBurst();
/// A photographer's flash: a white star.
const std::shared_ptr<engine::Texture>& Flash();
/// The leader's highlight: a crown of rays turning through its frames.
std::vector<std::shared_ptr<engine::Texture>> HighlightFrames(int count);
/// A four-pointed sparkle, for the diamond's shines and its burst.
const std::shared_ptr<engine::Texture>& Sparkle();

} // namespace ExtrasTemplates
