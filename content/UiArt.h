#pragma once

#include <memory>

namespace engine {
class Texture;
}

/// The screens' pictures, drawn in code once and shared: trophies, diamonds, the bracket's crosses, the
/// result banners, the reward buttons, the sparkles and shine of a won trophy, and the splash.
namespace UiArt {

enum class TrophyKind { Bronze, Silver, Gold };

/// A cup with two handles, a star on its bowl, a stem and a plinth, outlined.
const std::shared_ptr<engine::Texture>& Trophy(TrophyKind kind);
/// A cut gem in diamond blue.
const std::shared_ptr<engine::Texture>& Diamond();
/// A thick red cross with a white rim: the loser's mark on the bracket.
const std::shared_ptr<engine::Texture>& Cross();
/// A four-pointed twinkle with a soft glow.
const std::shared_ptr<engine::Texture>& SparkleStar();
/// A soft upright streak of light, clear at its edges.
const std::shared_ptr<engine::Texture>& Shine();
/// A soft round glow, bright in the middle.
const std::shared_ptr<engine::Texture>& Glow();
/// A ribbon banner with folded tails, in the colours of an arena look (1 to 5): bright for a win, dusk for
/// a loss.
std::shared_ptr<engine::Texture> ResultBanner(int envType, bool won);
/// The face of the rewarded-video button: a play badge on a green (2x) or royal purple (5x) gradient.
const std::shared_ptr<engine::Texture>& ClaimFace(int multiplier);
/// Rays of light fanning out from the centre, for behind a trophy or a reward.
const std::shared_ptr<engine::Texture>& Rays();
/// The splash: a night court with a ball dropping through a hoop.
const std::shared_ptr<engine::Texture>& Splash();
/// A play triangle in a disc, for video buttons.
const std::shared_ptr<engine::Texture>& VideoBadge();
/// A finger tapping, for the tap-left and tap-right hint.
const std::shared_ptr<engine::Texture>& TapHand();

} // namespace UiArt
