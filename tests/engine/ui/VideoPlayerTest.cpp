/*
 * Plays generated clips through a VideoPlayer onto the RawImage beside it and reads back which
 * frame is showing. The clip writes its frame number into the pixels and ShownFrame takes it out
 * again, so playback time can be checked as a number.
 */
#include "engine/render/Texture.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/VideoClip.h"
#include "engine/ui/VideoPlayer.h"
#include "tests/support/TestWorld.h"
#include "tests/support/UiHelpers.h"

#include <gtest/gtest.h>

namespace {

// A 4 x 4 clip whose every pixel's red channel holds the frame number.
std::shared_ptr<engine::VideoClip> NumberedClip(float frameRate, int frames) {
    // The number has to fit one byte, so frames from 256 on would read as starting again at 0.
    return engine::VideoClip::Create("numbers", 4, 4, frameRate, frames,
                                     [](int frame, std::vector<std::uint8_t>& rgba) {
                                         for (std::size_t i = 0; i < rgba.size(); i += 4) {
                                             rgba[i] = static_cast<std::uint8_t>(frame);
                                             rgba[i + 3] = 255;
                                         }
                                     });
}

int ShownFrame(const engine::RawImage& image) {
    // The packed pixel has red in its top byte. With no texture the answer is -1, which no frame
    // can give.
    return image.texture ? static_cast<int>(image.texture->PixelAt(1, 1) >> 24) : -1;
}

struct Screen {
    uitest::UiScene ui;
    engine::RawImage* image = nullptr;
    engine::VideoPlayer* player = nullptr;
    int loops = 0;
};

// Fills the caller's Screen in place because the loop handler keeps a reference to it; a Screen
// moved or copied elsewhere would not get the counts.
void BuildScreen(Screen& s, float frameRate, int frames) {
    s.ui = uitest::MakeUiScene();
    engine::GameObject* holder = engine::GameObject::CreateUI("VideoHolder", s.ui.canvas->transform());
    s.image = holder->AddComponent<engine::RawImage>();
    s.player = holder->AddComponent<engine::VideoPlayer>();
    s.player->clip = NumberedClip(frameRate, frames);
    s.player->loopPointReached.Subscribe([&s] { ++s.loops; });
}

} // namespace

TEST(VideoPlayer, FramesAdvanceWithTimeOntoTheImage) {
    TestWorld world;
    Screen s;
    // Twenty frames at 10 a second last 2 seconds. Half a second reaches frame 5, and another
    // second after the pause reaches 1.5 s, frame 15.
    BuildScreen(s, 10.0f, 20);
    s.player->Prepare();
    ASSERT_TRUE(s.player->isPrepared());
    EXPECT_EQ(ShownFrame(*s.image), 0) << "prepared shows the first frame";
    world.StepSeconds(0.5f);
    EXPECT_EQ(ShownFrame(*s.image), 0) << "nothing moves before Play";

    s.player->Play();
    world.StepSeconds(0.5f);
    EXPECT_EQ(ShownFrame(*s.image), 5);
    EXPECT_NEAR(s.player->time(), 0.5, 1e-3);
    s.player->Pause();
    world.StepSeconds(1.0f);
    EXPECT_EQ(ShownFrame(*s.image), 5);
    s.player->Play();
    world.StepSeconds(1.0f);
    EXPECT_EQ(ShownFrame(*s.image), 15);

    // Without looping the last frame stays and playing ends once.
    world.StepSeconds(1.0f);
    EXPECT_EQ(ShownFrame(*s.image), 19);
    EXPECT_FALSE(s.player->isPlaying());
    // The event fires at the end of a clip that does not loop as well.
    EXPECT_EQ(s.loops, 1);

    s.player->Stop();
    EXPECT_EQ(ShownFrame(*s.image), 0);
    EXPECT_EQ(s.player->time(), 0.0);
}

TEST(VideoPlayer, ALoopingVideoGoesRoundAndStopsWhenItsScreenCloses) {
    TestWorld world;
    Screen s;
    // Ten frames at 20 a second make a loop of 0.5 s, so 1.25 s is two full rounds and 0.25 s
    // more, which is frame 5.
    BuildScreen(s, 20.0f, 10);
    s.player->isLooping = true;
    s.player->Play();
    EXPECT_TRUE(s.player->isPrepared()) << "Play prepares a clip that was not";
    world.StepSeconds(1.25f);
    EXPECT_EQ(s.loops, 2);
    EXPECT_TRUE(s.player->isPlaying());
    EXPECT_EQ(ShownFrame(*s.image), 5);

    s.player->gameObject()->SetActive(false);
    EXPECT_FALSE(s.player->isPlaying());
    // A clip without width or without a function to fill its frames is refused with null.
    EXPECT_EQ(engine::VideoClip::Create("bad", 0, 4, 30.0f, 10, [](int, std::vector<std::uint8_t>&) {}),
              nullptr);
    EXPECT_EQ(engine::VideoClip::Create("bad", 4, 4, 30.0f, 10, nullptr), nullptr);
}
