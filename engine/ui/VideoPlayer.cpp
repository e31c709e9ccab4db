#include "engine/ui/VideoPlayer.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Texture.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/VideoClip.h"

#include <algorithm>
#include <cmath>

namespace engine {

RawImage* VideoPlayer::Target() {
    if (RawImage* image = targetImage.get()) {
        return image;
    }
    return GetComponent<RawImage>();
}

void VideoPlayer::Awake() {
    if (playOnAwake && clip) {
        Play();
    }
}

void VideoPlayer::OnDisable() {
    playing = false;
}

void VideoPlayer::Prepare() {
    if (!clip) {
        Log::Warning("VideoPlayer on " + name() + " has no clip to prepare");
        return;
    }
    if (prepared && preparedClip == clip) {
        return;
    }
    preparedClip = clip;
    picture.reset();
    pixels.assign(static_cast<std::size_t>(clip->width()) * clip->height() * 4, 0);
    picture = Texture::FromPixels(clip->width(), clip->height(), pixels);
    if (!picture) {
        return;
    }
    picture->name = "video " + clip->name();
    playTime = 0.0;
    shownFrame = -1;
    ShowFrame(0);
    prepared = true;
    prepareCompleted.Invoke();
}

void VideoPlayer::Play() {
    if (!prepared || preparedClip != clip) {
        prepared = false;
        Prepare();
    }
    if (!prepared || playing) {
        return;
    }
    playing = true;
    started.Invoke();
}

void VideoPlayer::Pause() {
    playing = false;
}

void VideoPlayer::Stop() {
    playing = false;
    playTime = 0.0;
    if (prepared) {
        ShowFrame(0);
    }
}

void VideoPlayer::SetTime(double seconds) {
    if (!prepared) {
        return;
    }
    playTime = std::clamp(seconds, 0.0, preparedClip->length());
    ShowFrame(static_cast<int>(std::floor(playTime * preparedClip->frameRate())));
}

void VideoPlayer::ShowFrame(int index) {
    index = std::clamp(index, 0, preparedClip->frameCount() - 1);
    if (index != shownFrame) {
        preparedClip->PaintFrame(index, pixels);
        picture->SetPixels(pixels);
        shownFrame = index;
    }
    if (RawImage* image = Target(); image && image->texture != picture) {
        image->texture = picture;
    }
}

void VideoPlayer::Update() {
    if (!playing || !prepared) {
        return;
    }
    if (clip != preparedClip) {
        // A new clip set while playing starts from its beginning.
        playing = false;
        prepared = false;
        Play();
        return;
    }
    playTime += Time::unscaledDeltaTime();
    double length = preparedClip->length();
    if (playTime >= length) {
        if (isLooping) {
            playTime = std::fmod(playTime, length);
        } else {
            playTime = length;
            playing = false;
        }
        loopPointReached.Invoke();
    }
    int index = playing || isLooping ? static_cast<int>(std::floor(playTime * preparedClip->frameRate()))
                                     : preparedClip->frameCount() - 1;
    ShowFrame(index);
}

} // namespace engine
