// The reading-bookmark module's pack holds its images at the sizes the
// panel, the toolbar and the page markers draw them at.
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/resources/resource_pack.h"
#include "readingbookmarks_ids.h"

namespace readingbookmark_pack_test {

constexpr uint32_t kRcData = 10;
constexpr uint32_t kGroupCursor = 12;

TEST(ReadingBookmarkPack, ImagesAtTheirSizes) {
  const struct {
    uint32_t id;
    uint32_t width, height;
  } images[] = {{8000, 24, 24}, {8001, 16, 16}, {8002, 16, 16},
                {8003, 16, 16}, {8005, 38, 28}, {8006, 52, 28}};
  const plat::ResourcePack& pack = readingbookmarks_pack();
  for (const auto& image : images) {
    const std::span<const uint8_t>* bytes = pack.Unpack(image.id, kRcData);
    ASSERT_NE(bytes, nullptr) << image.id;
    ASSERT_GE(bytes->size(), 24u) << image.id;
    const uint8_t* d = bytes->data();
    EXPECT_EQ(d[1], 'P');
    const uint32_t width = d[16] << 24 | d[17] << 16 | d[18] << 8 | d[19];
    const uint32_t height = d[20] << 24 | d[21] << 16 | d[22] << 8 | d[23];
    EXPECT_EQ(width, image.width) << image.id;
    EXPECT_EQ(height, image.height) << image.id;
  }
  EXPECT_NE(pack.Find(8004, kGroupCursor), 0u);
}

}  // namespace readingbookmark_pack_test
