#pragma once

#include <vector>

// The game's sound effects as raw mono samples, before they are levelled into clips.
namespace effects {

/// A rubbery "bwoop" that rises; the jump's pitch climbs further as the player keeps jumping.
std::vector<float> Jump();
/// The swish of the net and a bright rising chime.
std::vector<float> GoalScored();
/// A small dog's woof; `variant` 0, 1 or 2 changes its size and shape.
std::vector<float> Bark(int variant);
/// A short, happy fanfare ending on a held high note.
std::vector<float> RoundWon();
/// A sad horn sinking by semitones, the last note wobbling.
std::vector<float> RoundLost();
/// A bright start signal.
std::vector<float> Go();
/// Two quick sparkling bell notes.
std::vector<float> DiamondCollected();
/// A cascade of coins running up the scale.
std::vector<float> DiamondScreenReward();
/// A brass call: three short notes and a long one.
std::vector<float> TrophyTrumpet();
/// A small crowd cheering and clapping.
std::vector<float> TrophyCheer();
/// A heavy stamp with a crack.
std::vector<float> HitX();
/// A soft wooden tock.
std::vector<float> ButtonClick();
/// A quick airy whoosh.
std::vector<float> MenuSlide();

} // namespace effects
