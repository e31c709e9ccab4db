/*
 * Checks pictures whose pixels are supplied by a callback on first use, and the textures made from
 * them. A counter in the callback shows when painting happens, across threads and through a
 * texture created beforehand. Callbacks that return an unusable picture must still leave pixels of
 * the promised size.
 */
#include "game/progression/Picture.h"
#include "game/screens/PictureTexture.h"
#include "tests/support/TestWorld.h"

#include "engine/render/Texture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

PictureRef Solid(int width, int height, std::uint8_t value) {
    // Four bytes per pixel, all equal, so a pixel reads the same in any channel order: 7 gives
    // 0x07070707.
    return std::make_shared<const Picture>(
        "solid", width, height,
        std::vector<std::uint8_t>(static_cast<std::size_t>(width * height * 4), value));
}

} // namespace

// A picture painted later is painted once, by whichever thread asks first, and never before anyone asks: the
// screens of a run without a window, which lay pictures out but never draw them, paint nothing.
TEST(Picture, OnePaintedLaterIsPaintedOnceWhenItsPixelsAreFirstAskedFor) {
    TestWorld world;
    // Atomic because any of the asking threads may run the callback.
    std::atomic<int> paintings = 0;
    PictureRef later = Picture::Later("icon", 4, 2, [&paintings] {
        ++paintings;
        return Solid(4, 2, 7);
    });
    EXPECT_FALSE(later->painted());
    EXPECT_EQ(later->width, 4);
    EXPECT_EQ(later->height, 2);
    std::shared_ptr<engine::Texture> texture = PictureTexture(later);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->width(), 4);
    EXPECT_EQ(texture->height(), 2);
    EXPECT_EQ(texture->name, "icon");
    EXPECT_EQ(paintings, 0) << "laying out its texture paints nothing";

    std::vector<std::thread> askers;
    for (int i = 0; i < 4; ++i) {
        // 4 x 2 pixels of 4 bytes make 32. Capturing by reference is fine because the threads are
        // joined before the picture goes away.
        askers.emplace_back([&later] { EXPECT_EQ(later->rgba().size(), 32u); });
    }
    for (std::thread& asker : askers) {
        asker.join();
    }
    EXPECT_EQ(paintings, 1);
    EXPECT_TRUE(later->painted());
    // The texture was made before the painting, yet its last pixel shows the painted value, and
    // reading it does not paint again.
    EXPECT_EQ(texture->PixelAt(3, 1), 0x07070707u);
    EXPECT_EQ(paintings, 1);
}

TEST(Picture, APaintingOfTheWrongSizeOrNoneLeavesItTransparentWithAnError) {
    TestWorld world;
    // The callback delivers 24 bytes for a picture of 16, and the result is 16 zero bytes, not a
    // cropped copy.
    PictureRef wrong = Picture::Later("wrong", 2, 2, [] { return Solid(3, 2, 200); });
    EXPECT_EQ(wrong->rgba(), std::vector<std::uint8_t>(16, 0));
    EXPECT_TRUE(world.log().Contains("The picture wrong could not be painted at 2x2"));

    PictureRef none = Picture::Later("none", 1, 1, [] { return PictureRef(); });
    EXPECT_EQ(none->rgba(), std::vector<std::uint8_t>(4, 0));
    EXPECT_TRUE(world.log().Contains("The picture none could not be painted"));

    // A picture built directly from pixels counts as painted from the start.
    PictureRef painted = Solid(1, 1, 5);
    EXPECT_TRUE(painted->painted());
    EXPECT_EQ(PictureTexture(painted)->PixelAt(0, 0), 0x05050505u);
}
