#pragma once

namespace engine {

/// The one listener: every source is heard as it is, in the middle, through the master volume.
class AudioListener {
public:
    /// 0 (silent) to 1.
    static float volume();
    static void SetVolume(float volume);
    /// While silenced nothing is heard, whatever the volume; the sources play on.
    static void SetSilenced(bool silenced);
    static bool silenced();
};

} // namespace engine
