#pragma once

#include <memory>

namespace engine {
class AudioClip;
}

// The two music loops, composed on the step sequencer. Both loop without a seam.
namespace music {

/// Sunny and bouncing, for the menus.
std::shared_ptr<engine::AudioClip> MainMenu();
/// Faster and driving, for matches.
std::shared_ptr<engine::AudioClip> Gameplay();

} // namespace music
