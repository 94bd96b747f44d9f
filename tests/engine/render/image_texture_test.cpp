#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/log.h"
#include "engine/platform/temp_dir.h"
#include "engine/render/bitmap.h"
#include "engine/render/texture.h"

TEST(Bitmap, PngRoundTripAndDamagedFiles) {
    hw::Bitmap img(3, 2, {10, 20, 30, 255});
    img.set_pixel(2, 1, {200, 100, 50, 128});
    const hw::TempDir dir;
    const auto path = dir / "image.png";
    ASSERT_TRUE(img.save_png(path));
    const auto back = hw::Bitmap::load_png(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width, 3);
    EXPECT_EQ(back->rgba, img.rgba);

    hw::log::Capture capture;
    // Starts like a PNG signature but breaks off, so a look at the first four bytes alone would
    // accept it.
    const uint8_t junk[] = {0x89, 'P', 'N', 'G', 1, 2, 3};
    EXPECT_FALSE(hw::Bitmap::decode_png(junk));
    EXPECT_FALSE(hw::Bitmap::load_png("/nonexistent/x.png"));
    EXPECT_TRUE(capture.contains(hw::log::Level::Error, "The image /nonexistent/x.png is missing"));
    // Callers get a usable 1 x 1 white texture rather than null.
    auto fallback = hw::Texture::load_png("/nonexistent/x.png");
    EXPECT_EQ(fallback->width(), 1);
    EXPECT_EQ(fallback->pixels(), (std::vector<uint8_t>{255, 255, 255, 255}));
}

TEST(Texture, RegionUpdatesClipAndBumpTheVersion) {
    auto t = hw::Texture::from_r8(4, 4, std::vector<uint8_t>(16, 0));
    const uint64_t v = t->version();
    const std::vector<uint8_t> patch(4, 9);
    // The patch covers x and y 3 to 4 of a 4 x 4 texture, so one byte lands, at index 3 * 4 + 3 =
    // 15.
    t->update(3, 3, 2, 2, patch);  // only (3,3) is inside
    EXPECT_GT(t->version(), v);
    EXPECT_EQ(t->pixels()[15], 9);
    EXPECT_EQ(t->pixels()[14], 0);
    hw::log::Capture capture;
    // Three bytes are given where 2 * 2 * 4 = 16 are needed; the texture still ends up with 16.
    hw::Texture wrong(hw::TextureFormat::Rgba8, 2, 2, {1, 2, 3});
    EXPECT_TRUE(capture.contains("does not match its size"));
    EXPECT_EQ(wrong.pixels().size(), 16u);
}
