#include "pdf/graphics/kl_blendimage.h"

#include <gtest/gtest.h>

#include <vector>

TEST(BlendImage24, ChannelsFollowTheColourByteOrderAndTheAlpha) {
  struct Case {
    uint8_t b, g, r;
    uint32_t color;
    int32_t alpha;
    uint8_t eb, eg, er;
  };
  const Case cases[] = {
      // Red over white at half: (255 * 127 + 255 * 128) / 255 and 127.
      {255, 255, 255, 0x0000FF, 128, 127, 127, 255},
      {255, 255, 255, 0xFF0000, 128, 255, 127, 127},
      // The top byte of the colour is not a channel.
      {0, 0, 0, 0x80FFFFFF, 255, 255, 255, 255},
      {10, 20, 30, 0x00123456, 0, 10, 20, 30},
      // Clamped alpha.
      {10, 20, 30, 0x00000000, 300, 0, 0, 0},
      {10, 20, 30, 0x00FFFFFF, -5, 10, 20, 30},
  };
  for (const Case& c : cases) {
    uint8_t pixel[3] = {c.b, c.g, c.r};
    KL_BlendImage24(pixel, 1, 1, 3, c.color, c.alpha);
    EXPECT_EQ(pixel[0], c.eb) << std::hex << c.color << " " << c.alpha;
    EXPECT_EQ(pixel[1], c.eg);
    EXPECT_EQ(pixel[2], c.er);
  }
}

TEST(BlendImage24, RowPaddingIsLeftAndBadSizesChangeNothing) {
  // Two pixels a row, two rows, pitch 8: bytes 6 and 7 of each row pad.
  std::vector<uint8_t> image(16, 200);
  KL_BlendImage24(image.data(), 2, 2, 8, 0x000000, 255);
  for (int row = 0; row < 2; ++row) {
    for (int i = 0; i < 6; ++i) EXPECT_EQ(image[row * 8 + i], 0);
    EXPECT_EQ(image[row * 8 + 6], 200);
    EXPECT_EQ(image[row * 8 + 7], 200);
  }
  std::vector<uint8_t> same(16, 200);
  KL_BlendImage24(same.data(), 3, 2, 8, 0, 255);  // pitch shorter than a row
  KL_BlendImage24(same.data(), 0, 2, 8, 0, 255);
  KL_BlendImage24(nullptr, 2, 2, 8, 0, 255);
  EXPECT_EQ(same, std::vector<uint8_t>(16, 200));
}
