#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class RawImage;
class Texture;
class VideoClip;

/// Plays a video clip onto a RawImage: prepare it (the first frame is painted), play, pause, stop, loop.
/// Time runs on the real clock, so a video keeps playing while the game is paused.
class VideoPlayer : public Component {
public:
    std::shared_ptr<VideoClip> clip;
    /// Where the frames show; the RawImage on this object when empty.
    Ref<RawImage> targetImage;
    bool isLooping = false;
    bool playOnAwake = false;
    /// Raised once the clip is prepared.
    Event<> prepareCompleted;
    Event<> started;
    /// Raised when the end of the clip is reached (every time round when looping).
    Event<> loopPointReached;

    /// Paints the first frame and makes the picture; nothing happens without a clip.
    void Prepare();
    bool isPrepared() const { return prepared; }
    /// Starts or resumes; prepares first when needed.
    void Play();
    void Pause();
    /// Stops and goes back to the start.
    void Stop();
    bool isPlaying() const { return playing; }
    /// Seconds into the clip.
    double time() const { return playTime; }
    void SetTime(double seconds);
    /// The frame on show, or -1 before any.
    int frame() const { return shownFrame; }
    /// The picture the frames are painted into (null before Prepare).
    const std::shared_ptr<Texture>& texture() const { return picture; }

    void Awake() override;
    void OnDisable() override;
    void Update() override;

private:
    RawImage* Target();
    void ShowFrame(int index);

    std::shared_ptr<VideoClip> preparedClip;
    std::shared_ptr<Texture> picture;
    std::vector<std::uint8_t> pixels;
    double playTime = 0.0;
    int shownFrame = -1;
    bool prepared = false;
    bool playing = false;
};

} // namespace engine
