// Clipboard conversions without a server: DIBs to and from PNG files, and
// file lists to and from text/uri-list, including the inputs they refuse.
#include <gtest/gtest.h>
#include <png.h>

#include <cstring>

#include "platform/system/utf8_text.h"
#include "platform/x11/internal/x11_formats.h"

namespace {

using plat::x11::DibIsWhole;
using plat::x11::DibOfPng;
using plat::x11::DropFilesOfUriList;
using plat::x11::PngOfDib;
using plat::x11::UriListOfDropFiles;

std::vector<BYTE> Dib(int w, int h, int bits, size_t pixel_bytes, uint32_t compression = 0) {
  std::vector<BYTE> d(40 + pixel_bytes, 0);
  auto put = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) d[at + i] = static_cast<BYTE>(v >> (8 * i));
  };
  put(0, 40);
  put(4, static_cast<uint32_t>(w));
  put(8, static_cast<uint32_t>(h));
  d[12] = 1;
  d[14] = static_cast<BYTE>(bits);
  put(16, compression);
  return d;
}

TEST(X11Formats, MalformedDibsAreRefused) {
  static const struct {
    const char* what;
    std::vector<BYTE> dib;
    bool whole;
  } kCases[] = {
      {"2x2 32-bit", Dib(2, 2, 32, 16), true},
      {"top-down 2x2 24-bit (rows padded to 8)", Dib(2, -2, 24, 16), true},
      {"1-bit needs its two colours", Dib(8, 1, 1, 4), false},
      {"1-bit with colours and a row", Dib(8, 1, 1, 8 + 4), true},
      {"pixels cut short", Dib(2, 2, 32, 15), false},
      {"zero width", Dib(0, 2, 32, 16), false},
      {"height INT32_MIN", Dib(1, INT32_MIN, 32, 16), false},
      {"huge dimensions", Dib(1 << 20, 1 << 20, 32, 16), false},
      {"run-length compressed", Dib(2, 2, 8, 1024 + 16, 1), false},
      {"bit count 7", Dib(2, 2, 7, 64), false},
      {"header only", std::vector<BYTE>(39, 0), false},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(DibIsWhole(c.dib), c.whole) << c.what;
    if (!c.whole) {
      EXPECT_TRUE(PngOfDib(c.dib).empty()) << c.what;
    }
  }
}

TEST(X11Formats, PngOfADibHasItsPixelsAndAPngWithAlphaIsBlendedOverWhite) {
  // Bottom-up 2x2: the last row of the DIB is the top of the picture.
  std::vector<BYTE> dib = Dib(2, 2, 32, 16);
  const BYTE px[] = {1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0, 10, 11, 12, 0};
  std::memcpy(dib.data() + 40, px, sizeof px);
  const std::vector<BYTE> png = PngOfDib(dib);
  ASSERT_FALSE(png.empty());
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_memory(&image, png.data(), png.size()));
  EXPECT_EQ(image.format & PNG_FORMAT_FLAG_ALPHA, 0u);  // opaque
  image.format = PNG_FORMAT_BGR;
  std::vector<BYTE> bgr(PNG_IMAGE_SIZE(image));
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, bgr.data(), 0, nullptr));
  EXPECT_EQ(bgr, (std::vector<BYTE>{7, 8, 9, 10, 11, 12, 1, 2, 3, 4, 5, 6}));

  // Back: a PNG with an opaque, a half and a fully transparent pixel.
  png_image out{};
  out.version = PNG_IMAGE_VERSION;
  out.width = 3;
  out.height = 1;
  out.format = PNG_FORMAT_BGRA;
  const BYTE bgra[] = {10, 20, 30, 255, 0, 0, 0, 128, 50, 60, 70, 0};
  png_alloc_size_t size = 0;
  ASSERT_TRUE(png_image_write_to_memory(&out, nullptr, &size, 0, bgra, 0, nullptr));
  std::vector<BYTE> file(size);
  ASSERT_TRUE(png_image_write_to_memory(&out, file.data(), &size, 0, bgra, 0, nullptr));
  const std::vector<BYTE> back = DibOfPng(file);
  ASSERT_EQ(back.size(), 40u + 12);
  EXPECT_TRUE(DibIsWhole(back));
  EXPECT_EQ(back[10], 0);  // bottom-up: positive height
  EXPECT_EQ(back[40], 10);
  EXPECT_EQ(back[41], 20);
  EXPECT_EQ(back[42], 30);
  for (int i = 44; i < 47; ++i) EXPECT_EQ(back[i], 127) << i;  // half black on white
  for (int i = 48; i < 51; ++i) EXPECT_EQ(back[i], 255) << i;  // transparent: white

  EXPECT_TRUE(DibOfPng({}).empty());
  EXPECT_TRUE(DibOfPng(std::vector<BYTE>(file.begin(), file.begin() + 40)).empty());
}

std::vector<BYTE> DropBlock(const std::u16string& list, bool wide = true) {
  const std::string narrow = plat::Utf16ToUtf8(list);
  const size_t bytes = wide ? list.size() * 2 : narrow.size();
  std::vector<BYTE> b(20 + bytes, 0);
  b[0] = 20;
  b[16] = wide ? 1 : 0;
  std::memcpy(b.data() + 20, wide ? static_cast<const void*>(list.data()) : narrow.data(), bytes);
  return b;
}

TEST(X11Formats, FileListsAndUriListsConvertBothWays) {
  using namespace std::string_literals;
  static const struct {
    const char* what;
    std::vector<BYTE> block;
    std::string uris;
  } kCases[] = {
      {"wide", DropBlock(u"/a b/c\0/d#e\0\0"s), "file:///a%20b/c\r\nfile:///d%23e\r\n"},
      {"narrow UTF-8", DropBlock(u"/é\0\0"s, false), "file:///%C3%A9\r\n"},
      {"a byte that is not UTF-8", DropBlock(u"/caf\xDCE9\0\0"s), "file:///caf%E9\r\n"},
      {"relative path skipped", DropBlock(u"rel\0/x\0\0"s), "file:///x\r\n"},
      {"no terminator", DropBlock(u"/x"s), ""},
      {"offset outside", {200, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0}, ""},
      {"too short", {20, 0, 0}, ""},
  };
  for (const auto& c : kCases) EXPECT_EQ(UriListOfDropFiles(c.block), c.uris) << c.what;

  EXPECT_EQ(DropFilesOfUriList("file:///a%20b/c\r\n# note\nhttp://x/y\nfile:///%C3%A9"),
            DropBlock(u"/a b/c\0/é\0\0"s));
  EXPECT_EQ(DropFilesOfUriList("file:///caf%E9\nfile:///%C3%A9"),
            DropBlock(u"/caf\xDCE9\0/é\0\0"s));
  EXPECT_TRUE(DropFilesOfUriList("http://x/y\n").empty());
  EXPECT_TRUE(DropFilesOfUriList("file:///nul%00byte\n").empty());
}

}  // namespace
