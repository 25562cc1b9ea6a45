// Bitmaps, DIB sections and DIB transfers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/internal/dib.h"
#include "platform/gdi/tests/gdi_test_util.h"
#include "platform/system/win_kernel.h"

namespace {

struct Dib {
  std::vector<uint8_t> header;  // BITMAPINFO with masks or table
  std::vector<uint8_t> bits;
  const BITMAPINFO* info() const { return reinterpret_cast<const BITMAPINFO*>(header.data()); }
};

// An image of w x h in the given format with a known palette; pixel (x, y)
// (top row 0) has colour Expected(x, y) after decoding.
uint32_t Expected(int bpp, int x, int y) {
  const int k = (x * 7 + y * 13) % 16;
  if (bpp == 1) return k & 1 ? 0x00FFFFFF : 0;
  if (bpp <= 8) return static_cast<uint32_t>(k * 0x00101010 + 0x00030201);
  if (bpp == 16) {
    const uint32_t c = static_cast<uint32_t>((k << 3) | (k >> 2));  // 5 bits widened
    return c << 16 | c << 8 | c;
  }
  return static_cast<uint32_t>(k * 0x00112233 & 0x00FFFFFF);
}

Dib MakeDib(int w, int h, int bpp, bool top_down) {
  Dib d;
  const int colors = bpp <= 8 ? 1 << bpp : 0;
  d.header.resize(sizeof(BITMAPINFOHEADER) + (colors ? colors * 4 : 12));
  auto* bi = reinterpret_cast<BITMAPINFO*>(d.header.data());
  bi->bmiHeader = gdi_test::Info(w, top_down ? -h : h, bpp).bmiHeader;
  RGBQUAD* table = bi->bmiColors;
  for (int i = 0; i < colors; ++i) {
    uint32_t c = bpp == 1 ? (i ? 0xFFFFFF : 0) : static_cast<uint32_t>(i * 0x00101010 + 0x00030201);
    table[i] =
        RGBQUAD{static_cast<BYTE>(c), static_cast<BYTE>(c >> 8), static_cast<BYTE>(c >> 16), 0};
  }
  if (bpp == 16) {
    bi->bmiHeader.biCompression = BI_BITFIELDS;
    DWORD* m = reinterpret_cast<DWORD*>(bi->bmiColors);
    m[0] = 0x7C00;
    m[1] = 0x03E0;
    m[2] = 0x001F;
  }
  const size_t pitch = ((static_cast<size_t>(w) * bpp + 31) / 32) * 4;
  d.bits.assign(pitch * h, 0);
  for (int y = 0; y < h; ++y) {
    uint8_t* row = d.bits.data() + pitch * (top_down ? y : h - 1 - y);
    for (int x = 0; x < w; ++x) {
      const int k = (x * 7 + y * 13) % 16;
      const uint32_t v = Expected(bpp, x, y);
      switch (bpp) {
        case 1:
          row[x / 8] |= static_cast<uint8_t>((k & 1) << (7 - x % 8));
          break;
        case 4:
          row[x / 2] |= static_cast<uint8_t>(x % 2 ? k : k << 4);
          break;
        case 8:
          row[x] = static_cast<uint8_t>(k);
          break;
        case 16: {
          const uint16_t p = static_cast<uint16_t>((k << 10) | (k << 5) | k);
          std::memcpy(row + x * 2, &p, 2);
          break;
        }
        case 24:
          row[x * 3] = v & 0xFF;
          row[x * 3 + 1] = (v >> 8) & 0xFF;
          row[x * 3 + 2] = (v >> 16) & 0xFF;
          break;
        case 32:
          std::memcpy(row + x * 4, &v, 4);
          break;
      }
    }
  }
  return d;
}

TEST(Dibs, EveryFormatReachesTheDeviceAndComesBack) {
  const int w = 13, h = 5;  // odd width: row padding in every format
  for (int bpp : {1, 4, 8, 16, 24, 32}) {
    for (bool top_down : {false, true}) {
      SCOPED_TRACE(testing::Message() << bpp << " bits, top-down " << top_down);
      const Dib d = MakeDib(w, h, bpp, top_down);
      auto check = [&](gdi_test::Canvas& c, const char* how) {
        for (int y = 0; y < h; ++y)
          for (int x = 0; x < w; ++x)
            ASSERT_EQ(c.At(x, y) & 0xFFFFFF, Expected(bpp, x, y)) << how << " " << x << "," << y;
      };
      gdi_test::Canvas c(w, h);
      ASSERT_EQ(
          SetDIBitsToDevice(c.dc, 0, 0, w, h, 0, 0, 0, h, d.bits.data(), d.info(), DIB_RGB_COLORS),
          h);
      check(c, "SetDIBitsToDevice");
      c.Fill(0);
      ASSERT_NE(StretchDIBits(c.dc, 0, 0, w, h, 0, 0, w, h, d.bits.data(), d.info(), DIB_RGB_COLORS,
                              SRCCOPY),
                0);
      check(c, "StretchDIBits");
      c.Fill(0);
      HBITMAP ddb = CreateDIBitmap(c.dc, &d.info()->bmiHeader, CBM_INIT, d.bits.data(), d.info(),
                                   DIB_RGB_COLORS);
      ASSERT_NE(ddb, nullptr);
      HDC mem = CreateCompatibleDC(c.dc);
      HGDIOBJ old = SelectObject(mem, ddb);
      ASSERT_TRUE(BitBlt(c.dc, 0, 0, w, h, mem, 0, 0, SRCCOPY));
      if (bpp != 1) check(c, "CreateDIBitmap");
      SelectObject(mem, old);
      // A section of the format, filled through SetDIBits, then read back
      // in every format.
      void* bits = nullptr;
      HBITMAP sec = CreateDIBSection(nullptr, d.info(), DIB_RGB_COLORS, &bits, nullptr, 0);
      ASSERT_NE(sec, nullptr);
      ASSERT_EQ(SetDIBits(c.dc, sec, 0, h, d.bits.data(), d.info(), DIB_RGB_COLORS), h);
      EXPECT_EQ(std::memcmp(bits, d.bits.data(), d.bits.size()), 0);
      old = SelectObject(mem, sec);
      c.Fill(0);
      ASSERT_TRUE(BitBlt(c.dc, 0, 0, w, h, mem, 0, 0, SRCCOPY));
      check(c, "section");
      SelectObject(mem, old);
      for (int out_bpp : {24, 32}) {
        for (bool out_top : {false, true}) {
          BITMAPINFO bi = gdi_test::Info(w, out_top ? -h : h, out_bpp);
          const size_t pitch = ((static_cast<size_t>(w) * out_bpp + 31) / 32) * 4;
          std::vector<uint8_t> out(pitch * h);
          ASSERT_EQ(GetDIBits(c.dc, sec, 0, h, out.data(), &bi, DIB_RGB_COLORS), h);
          for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
              const uint8_t* p = out.data() + pitch * (out_top ? y : h - 1 - y) + x * (out_bpp / 8);
              const uint32_t v = p[0] | (p[1] << 8) | (p[2] << 16);
              ASSERT_EQ(v, Expected(bpp, x, y)) << "GetDIBits " << out_bpp;
            }
        }
      }
      DeleteDC(mem);
      DeleteObject(sec);
      DeleteObject(ddb);
    }
  }
}

TEST(Dibs, RleImagesDecode) {
  // 4 x 2, bottom-up RLE8: bottom row 1 1 2 2, top row 3 3 3 3.
  std::vector<uint8_t> header(sizeof(BITMAPINFOHEADER) + 256 * 4);
  auto* bi = reinterpret_cast<BITMAPINFO*>(header.data());
  bi->bmiHeader = gdi_test::Info(4, 2, 8).bmiHeader;
  bi->bmiHeader.biCompression = BI_RLE8;
  const uint8_t rle[] = {2, 1, 2, 2, 0, 0, 4, 3, 0, 1};
  bi->bmiHeader.biSizeImage = sizeof rle;
  for (int i = 0; i < 4; ++i) bi->bmiColors[i] = RGBQUAD{static_cast<BYTE>(i * 40), 0, 0, 0};
  gdi_test::Canvas c(4, 2);
  ASSERT_NE(StretchDIBits(c.dc, 0, 0, 4, 2, 0, 0, 4, 2, rle, bi, DIB_RGB_COLORS, SRCCOPY), 0);
  EXPECT_EQ(c.At(0, 1), 40u);
  EXPECT_EQ(c.At(3, 1), 80u);
  EXPECT_EQ(c.At(0, 0), 120u);
}

// Pixels of runs past the row's end are dropped; a delta that leaves the
// bitmap ends the decoding there: what came before stays, the rest keeps its
// initial black.
TEST(Dibs, RleRunsAndDeltasLeavingTheBitmap) {
  plat::gdi::DibFormat f;
  f.width = 4;
  f.height = 2;
  f.bpp = 8;
  f.compression = BI_RLE8;
  for (int i = 0; i < 4; ++i) f.colors.push_back(RGBQUAD{static_cast<BYTE>(i * 40), 0, 0, 0});
  struct Case {
    const char* name;
    std::vector<uint8_t> rle;
    std::vector<uint32_t> pixels;  // top row first
  };
  const Case cases[] = {
      {"well formed", {4, 1, 0, 0, 4, 3, 0, 1}, {120, 120, 120, 120, 40, 40, 40, 40}},
      {"run past the row", {3, 1, 2, 2, 0, 0, 4, 3}, {120, 120, 120, 120, 40, 40, 40, 80}},
      {"literal past the row",
       {2, 1, 0, 3, 1, 2, 3, 0, 0, 0, 4, 3},
       {120, 120, 120, 120, 40, 40, 40, 80}},
      {"delta past the width", {1, 1, 0, 2, 4, 0, 1, 2}, {0, 0, 0, 0, 40, 0, 0, 0}},
      {"delta past the height", {1, 1, 0, 2, 0, 3, 1, 2}, {0, 0, 0, 0, 40, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    std::vector<uint32_t> out;
    EXPECT_TRUE(plat::gdi::DecodeRle(f, c.rle.data(), c.rle.size(), &out)) << c.name;
    EXPECT_EQ(out, c.pixels) << c.name;
  }
  // Runs enough to carry a position past 2^31 pixels: nothing is written
  // outside the row, and the row keeps the first run.
  std::vector<uint8_t> huge(17u << 20);
  for (size_t i = 0; i + 1 < huge.size(); i += 2) {
    huge[i] = 255;
    huge[i + 1] = 2;
  }
  std::vector<uint32_t> out;
  EXPECT_TRUE(plat::gdi::DecodeRle(f, huge.data(), huge.size(), &out));
  EXPECT_EQ(out, (std::vector<uint32_t>{0, 0, 0, 0, 80, 80, 80, 80}));
}

// 24-bit rows are read several pixels a word or a shuffle at a time, the
// shuffles of eight and of four stopping short of the row's end: every
// width up to past several such groups, at both offsets, keeps each pixel's
// three bytes and a zero fourth byte (the screen's pixels keep it).
TEST(Dibs, TwentyFourBitRowsOfEveryWidthKeepEachPixel) {
  for (int w = 1; w <= 44; ++w) {
    const int h = 3;
    SCOPED_TRACE(testing::Message() << "width " << w);
    const Dib d = MakeDib(w, h, 24, false);
    for (int at : {0, 3}) {
      gdi_test::Canvas c(w + at, h);
      c.Fill(0x00ABCDEF);
      ASSERT_EQ(
          SetDIBitsToDevice(c.dc, at, 0, w, h, 0, 0, 0, h, d.bits.data(), d.info(), DIB_RGB_COLORS),
          h);
      for (int y = 0; y < h; ++y) {
        for (int x = 0; x < at; ++x) ASSERT_EQ(c.At(x, y) & 0xFFFFFF, 0xABCDEFu) << x << "," << y;
        for (int x = 0; x < w; ++x)
          ASSERT_EQ(c.At(at + x, y), Expected(24, x, y)) << at << ": " << x << "," << y;
      }
    }
  }
}

// GetDIBits of a 32-bit bitmap into 32-bit rows of another size: every
// word as it is stored, the fourth byte too, and zeros where the bitmap has
// no pixel; both row orders.
TEST(Dibs, ThirtyTwoBitRowsOfAnotherSizeKeepEachWord) {
  const int w = 5, h = 4;
  BITMAPINFO src{};
  src.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  src.bmiHeader.biWidth = w;
  src.bmiHeader.biHeight = -h;
  src.bmiHeader.biPlanes = 1;
  src.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP section = CreateDIBSection(dc, &src, DIB_RGB_COLORS, &bits, nullptr, 0);
  ASSERT_TRUE(section && bits);
  auto word = [](int x, int y) { return 0x01020304u * static_cast<uint32_t>(1 + x + 7 * y); };
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) static_cast<uint32_t*>(bits)[y * w + x] = word(x, y);
  for (int out_w : {3, 5, 8}) {
    for (int out_h : {2, 6}) {
      for (bool top_down : {true, false}) {
        SCOPED_TRACE(testing::Message() << out_w << "x" << out_h << (top_down ? " top-down" : ""));
        BITMAPINFO bi{};
        bi.bmiHeader = src.bmiHeader;
        bi.bmiHeader.biWidth = out_w;
        bi.bmiHeader.biHeight = top_down ? -out_h : out_h;
        std::vector<uint32_t> out(static_cast<size_t>(out_w) * out_h, 0xDEADBEEFu);
        ASSERT_EQ(GetDIBits(dc, section, 0, out_h, out.data(), &bi, DIB_RGB_COLORS), out_h);
        for (int line = 0; line < out_h; ++line) {
          const int y = top_down ? line : out_h - 1 - line;
          for (int x = 0; x < out_w; ++x) {
            const uint32_t expected = x < w && y < h ? word(x, y) : 0u;
            ASSERT_EQ(out[static_cast<size_t>(line) * out_w + x], expected) << x << "," << y;
          }
        }
      }
    }
  }
  DeleteObject(section);
  DeleteDC(dc);
}

// SetDIBits from 32-bit rows: into a 32-bit section every word (alpha
// byte included) lands in its place in either row order; into a 1-bit
// bitmap runs of one colour and single pixels of another each take their
// own nearest entry.
TEST(Dibs, SetDIBitsWritesEachPixelOfThirtyTwoBitRows) {
  const int w = 7, h = 3;
  auto word = [](int x, int y) { return 0x01020304u * static_cast<uint32_t>(1 + x + 7 * y); };
  // Dark runs broken by light pixels, some only near white or black.
  auto shade = [](int x, int y) -> uint32_t {
    const bool light = (x * 3 + y) % 4 == 0 || x == w - 1;
    return light ? (x % 2 ? 0xFFFFFFu : 0xC0C0C0u) : (x % 2 ? 0x000000u : 0x303030u);
  };
  HDC dc = CreateCompatibleDC(nullptr);
  for (bool top_down : {true, false}) {
    SCOPED_TRACE(top_down ? "top-down" : "bottom-up");
    BITMAPINFO in = gdi_test::Info(w, top_down ? -h : h, 32);
    std::vector<uint32_t> words(static_cast<size_t>(w) * h), shades(words.size());
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const size_t at = static_cast<size_t>(top_down ? y : h - 1 - y) * w + x;
        words[at] = word(x, y);
        shades[at] = shade(x, y);
      }
    BITMAPINFO sec_info = gdi_test::Info(w, -h, 32);
    void* bits = nullptr;
    HBITMAP section = CreateDIBSection(dc, &sec_info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_TRUE(section && bits);
    ASSERT_EQ(SetDIBits(dc, section, 0, h, words.data(), &in, DIB_RGB_COLORS), h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        EXPECT_EQ(static_cast<uint32_t*>(bits)[y * w + x], word(x, y)) << x << "," << y;
    HBITMAP mono = CreateBitmap(w, h, 1, 1, nullptr);
    ASSERT_EQ(SetDIBits(dc, mono, 0, h, shades.data(), &in, DIB_RGB_COLORS), h);
    BITMAPINFO out_info = gdi_test::Info(w, -h, 32);
    std::vector<uint32_t> out(words.size());
    ASSERT_EQ(GetDIBits(dc, mono, 0, h, out.data(), &out_info, DIB_RGB_COLORS), h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const uint32_t expected = (shade(x, y) & 0xFF) >= 0x80 ? 0xFFFFFFu : 0u;
        EXPECT_EQ(out[static_cast<size_t>(y) * w + x] & 0xFFFFFFu, expected) << x << "," << y;
      }
    DeleteObject(mono);
    DeleteObject(section);
  }
  DeleteDC(dc);
}

// SetDIBits from 1-, 4- and 8-bit rows into 32-bit bitmaps (a section and
// the kind a packed resource bitmap becomes): each pixel is the word of its
// table entry, red, green and blue with the fourth byte clear; an index past
// a short table is 0; a bitmap narrower than the rows takes only its own
// columns and one wider keeps what it had beyond them.
TEST(Dibs, SetDIBitsGivesIndexedRowsTheWordsOfTheirTable) {
  struct Case {
    int bpp;
    int colors;  // entries in the table
    int width;
    int bitmap_width;
  };
  const Case cases[] = {
      {1, 2, 13, 13}, {1, 1, 9, 9},  {4, 16, 1, 1},  {4, 16, 7, 7},   {4, 5, 33, 33},
      {4, 16, 13, 5}, {4, 16, 5, 9}, {8, 256, 7, 7}, {8, 20, 13, 13}, {8, 256, 4, 3},
  };
  const int h = 3;
  HDC dc = CreateCompatibleDC(nullptr);
  for (const Case& c : cases) {
    for (bool top_down : {false, true}) {
      SCOPED_TRACE(testing::Message()
                   << c.bpp << " bits, " << c.colors << " colours, " << c.width << " into "
                   << c.bitmap_width << (top_down ? ", top-down" : ""));
      std::vector<uint8_t> header(sizeof(BITMAPINFOHEADER) + 4 * static_cast<size_t>(c.colors));
      auto* info = reinterpret_cast<BITMAPINFO*>(header.data());
      info->bmiHeader = gdi_test::Info(c.width, top_down ? -h : h, c.bpp).bmiHeader;
      info->bmiHeader.biClrUsed = static_cast<DWORD>(c.colors);
      for (int i = 0; i < c.colors; ++i)
        info->bmiColors[i] = RGBQUAD{static_cast<BYTE>(i * 7 + 1), static_cast<BYTE>(255 - i),
                                     static_cast<BYTE>(i * 3 + 2), static_cast<BYTE>(0x80 + i)};
      const int max_index = (1 << c.bpp) - 1;
      auto index_at = [&](int x, int y) { return (x * 5 + y * 11 + x * y) % (max_index + 1); };
      const size_t pitch = ((static_cast<size_t>(c.width) * c.bpp + 31) / 32) * 4;
      std::vector<uint8_t> bits(pitch * h, 0);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < c.width; ++x) {
          uint8_t* row = bits.data() + pitch * (top_down ? y : h - 1 - y);
          const int per_byte = 8 / c.bpp;
          row[x / per_byte] |=
              static_cast<uint8_t>(index_at(x, y) << (8 - c.bpp - (x % per_byte) * c.bpp));
        }
      auto expected = [&](int x, int y) -> uint32_t {
        const int i = index_at(x, y);
        if (i >= c.colors) return 0;
        const RGBQUAD q = info->bmiColors[i];
        return static_cast<uint32_t>(q.rgbRed << 16 | q.rgbGreen << 8 | q.rgbBlue);
      };
      const uint32_t untouched = 0xDEADBEEFu;
      auto check = [&](const std::vector<uint32_t>& words, const char* what) {
        for (int y = 0; y < h; ++y)
          for (int x = 0; x < c.bitmap_width; ++x)
            ASSERT_EQ(words[static_cast<size_t>(y) * c.bitmap_width + x],
                      x < c.width ? expected(x, y) : untouched)
                << what << " " << x << "," << y;
      };

      BITMAPINFO section_info = gdi_test::Info(c.bitmap_width, -h, 32);
      void* section_bits = nullptr;
      HBITMAP section =
          CreateDIBSection(dc, &section_info, DIB_RGB_COLORS, &section_bits, nullptr, 0);
      ASSERT_TRUE(section && section_bits);
      auto* section_words = static_cast<uint32_t*>(section_bits);
      std::fill_n(section_words, static_cast<size_t>(c.bitmap_width) * h, untouched);
      ASSERT_EQ(SetDIBits(dc, section, 0, h, bits.data(), info, DIB_RGB_COLORS), h);
      check(std::vector<uint32_t>(section_words, section_words + c.bitmap_width * h), "section");

      HBITMAP plain = CreateBitmap(c.bitmap_width, h, 1, 32, nullptr);
      ASSERT_NE(plain, nullptr);
      std::vector<uint32_t> words(static_cast<size_t>(c.bitmap_width) * h, untouched);
      ASSERT_GT(SetBitmapBits(plain, static_cast<DWORD>(words.size() * 4), words.data()), 0);
      ASSERT_EQ(SetDIBits(dc, plain, 0, h, bits.data(), info, DIB_RGB_COLORS), h);
      ASSERT_EQ(GetBitmapBits(plain, static_cast<LONG>(words.size() * 4), words.data()),
                static_cast<LONG>(words.size() * 4));
      check(words, "bitmap");
      DeleteObject(plain);
      DeleteObject(section);
    }
  }
  DeleteDC(dc);
}

TEST(Dibs, HostileHeadersFail) {
  struct Case {
    const char* name;
    std::function<void(BITMAPINFOHEADER&)> damage;
  } cases[] = {
      {"zero width", [](BITMAPINFOHEADER& h) { h.biWidth = 0; }},
      {"negative width", [](BITMAPINFOHEADER& h) { h.biWidth = -4; }},
      {"bit count 7", [](BITMAPINFOHEADER& h) { h.biBitCount = 7; }},
      {"overflowing size",
       [](BITMAPINFOHEADER& h) {
         h.biWidth = 0x7FFFFFFF;
         h.biHeight = 0x7FFFFFFF;
       }},
      {"RLE8 at 24 bits", [](BITMAPINFOHEADER& h) { h.biCompression = BI_RLE8; }},
      {"unknown header size", [](BITMAPINFOHEADER& h) { h.biSize = 41; }},
      {"unknown compression", [](BITMAPINFOHEADER& h) { h.biCompression = 77; }},
  };
  for (const Case& k : cases) {
    BITMAPINFO bi = gdi_test::Info(4, 4, 24);
    k.damage(bi.bmiHeader);
    void* bits = nullptr;
    SetLastError(0);
    EXPECT_EQ(CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr) << k.name;
    EXPECT_EQ(bits, nullptr) << k.name;
    std::vector<uint8_t> px(64);
    gdi_test::Canvas c(4, 4);
    EXPECT_EQ(StretchDIBits(c.dc, 0, 0, 4, 4, 0, 0, 4, 4, px.data(), &bi, DIB_RGB_COLORS, SRCCOPY),
              0)
        << k.name;
  }
  BITMAPINFO bi = gdi_test::Info(4, 4, 24);
  void* bits;
  SetLastError(0);
  EXPECT_EQ(CreateDIBSection(nullptr, &bi, DIB_PAL_COLORS, &bits, nullptr, 0), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST(Sections, PixelsAreSharedBothWaysWithoutCalls) {
  gdi_test::Canvas c(8, 8, 24);
  RECT r{2, 2, 4, 3};
  HBRUSH b = CreateSolidBrush(RGB(1, 2, 3));
  FillRect(c.dc, &r, b);
  const uint8_t* row2 = static_cast<uint8_t*>(c.bits) + 2 * 24;  // 24-bit pitch of 8 pixels
  EXPECT_EQ(row2[6], 3);
  EXPECT_EQ(row2[7], 2);
  EXPECT_EQ(row2[8], 1);
  static_cast<uint8_t*>(c.bits)[0] = 0x40;
  EXPECT_EQ(GetPixel(c.dc, 0, 0), RGB(0, 0, 0x40));
  DeleteObject(b);
}

TEST(Bitmaps, StretchNearestReplicatesAndDecimates) {
  std::mt19937 rng(8);
  gdi_test::Canvas src(12, 12);
  src.Randomize(rng);
  struct Ratio {
    int dw, dh;
  } ratios[] = {{24, 24}, {36, 12}, {6, 6}, {4, 12}, {-24, 24}, {24, -36}};
  for (const Ratio& r : ratios) {
    const int aw = std::abs(r.dw), ah = std::abs(r.dh);
    gdi_test::Canvas dst(aw, ah);
    SetStretchBltMode(dst.dc, COLORONCOLOR);
    const int x = r.dw < 0 ? aw : 0, y = r.dh < 0 ? ah : 0;
    // Negative extents mirror around the starting corner; x = aw with -aw
    // covers [0, aw).
    ASSERT_TRUE(StretchBlt(dst.dc, x - (r.dw < 0 ? 1 : 0) + (r.dw < 0 ? 1 : 0), y, r.dw, r.dh,
                           src.dc, 0, 0, 12, 12, SRCCOPY));
    for (int py = 0; py < ah; ++py)
      for (int px = 0; px < aw; ++px) {
        int sx = (2 * px + 1) * 12 / (2 * aw);
        int sy = (2 * py + 1) * 12 / (2 * ah);
        if (r.dw < 0) sx = 11 - sx;
        if (r.dh < 0) sy = 11 - sy;
        ASSERT_EQ(dst.At(px, py), src.At(sx, sy))
            << r.dw << "x" << r.dh << " at " << px << "," << py;
      }
  }
}

TEST(Bitmaps, OverlappingBlitsInsideOneBitmapCopyTheOriginalPixels) {
  gdi_test::Canvas c(8, 1);
  for (int x = 0; x < 8; ++x) c.At(x, 0) = static_cast<uint32_t>(x);
  ASSERT_TRUE(BitBlt(c.dc, 2, 0, 6, 1, c.dc, 0, 0, SRCCOPY));
  for (int x = 2; x < 8; ++x) EXPECT_EQ(c.At(x, 0), static_cast<uint32_t>(x - 2));
}

// A stretched premultiplied picture over a ground, through a clip: each
// pixel samples the source pixel under its centre and is laid over the
// ground (dst = src + dst * (1 - alpha)); clipped pixels and transparent
// ones keep the ground.
TEST(Bitmaps, StretchedAlphaBlendSamplesAndBlendsEveryPixel) {
  gdi_test::Canvas src(3, 2), dst(12, 9);
  const uint32_t picture[2][3] = {{0xFF102030, 0x80402000, 0x00000000},
                                  {0x40101010, 0xC0A0B0C0, 0x20202020}};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) src.At(x, y) = picture[y][x];
  const uint32_t ground = 0x00204080;
  dst.Fill(ground);
  HRGN clip = CreateRectRgn(0, 0, 9, 9);
  SelectClipRgn(dst.dc, clip);
  DeleteObject(clip);
  BLENDFUNCTION bf{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  ASSERT_TRUE(AlphaBlend(dst.dc, 1, 2, 10, 5, src.dc, 0, 0, 3, 2, bf));
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 12; ++x) {
      uint32_t want = ground;
      if (x >= 1 && x < 9 && y >= 2 && y < 7) {
        const uint32_t sp = picture[(2 * (y - 2) + 1) * 2 / 10][(2 * (x - 1) + 1) * 3 / 20];
        const uint32_t sa = sp >> 24;
        want = 0;
        for (int k = 0; k < 4; ++k) {
          const uint32_t sc = (sp >> (8 * k)) & 0xFF, dc = (ground >> (8 * k)) & 0xFF;
          want |= std::min<uint32_t>(sc + (dc * (255 - sa) + 127) / 255, 255) << (8 * k);
        }
      }
      ASSERT_EQ(dst.At(x, y), want) << x << "," << y;
    }
}

// A stretched premultiplied blend fills each run of columns sampling one
// source pixel at once: every destination pixel is still the nearest
// source pixel's blend, for enlargements and reductions, a destination
// starting left of the canvas or running past it, clips that start and
// end inside runs or split rows, and opaque, empty, translucent and
// colour-above-alpha source pixels next to each other.
TEST(Bitmaps, StretchedAlphaBlendRunsGiveEachPixelsBlend) {
  const uint32_t kPixels[] = {0xFF102030, 0xFF102030, 0x00000000, 0x80402010, 0xFFFFFFFF,
                              0x00102030, 0x40FF8000, 0xFE0000FE, 0x01010101, 0xFF000000};
  constexpr int kSource = 10;
  gdi_test::Canvas src(kSource, 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < kSource; ++x) src.At(x, y) = kPixels[(x + 3 * y) % kSource];
  const struct {
    int dx, dw, sx, sw;
    RECT clip;  // empty: none; else clipped to it less a hole at columns 40-44
  } kCases[] = {{0, 97, 0, 10, {}},
                {3, 40, 1, 7, {}},
                {-17, 120, 0, 10, {}},
                {60, 60, 2, 8, {}},
                {0, 7, 0, 10, {}},
                {5, 10, 0, 10, {}},
                {2, 90, 0, 10, {7, 0, 83, 6}},
                {0, 100, 3, 1, {1, 1, 99, 5}}};
  for (const auto& c : kCases) {
    gdi_test::Canvas dst(100, 6);
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 100; ++x) dst.At(x, y) = 0x10000000u * (x % 16) + 0x00070503u * (x + y);
    const std::vector<uint32_t> ground = dst.Pixels();
    HRGN clip = nullptr;
    if (c.clip.right > c.clip.left) {
      clip = CreateRectRgnIndirect(&c.clip);
      HRGN hole = CreateRectRgn(40, 0, 45, 6);
      CombineRgn(clip, clip, hole, RGN_DIFF);
      DeleteObject(hole);
    }
    SelectClipRgn(dst.dc, clip);
    if (clip) DeleteObject(clip);
    const BLENDFUNCTION bf{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    ASSERT_TRUE(AlphaBlend(dst.dc, c.dx, 1, c.dw, 4, src.dc, c.sx, 0, c.sw, 3, bf));
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 100; ++x) {
        const uint32_t d = ground[static_cast<size_t>(y) * 100 + x];
        uint32_t want = d;
        const bool inside = x >= c.dx && x < c.dx + c.dw && y >= 1 && y < 5;
        const bool shown = c.clip.right <= c.clip.left ||
                           (x >= c.clip.left && x < c.clip.right && y >= c.clip.top &&
                            y < c.clip.bottom && (x < 40 || x >= 45));
        if (inside && shown) {
          const uint32_t sp = src.At(c.sx + static_cast<int>((x - c.dx + 0.5) * c.sw / c.dw),
                                     static_cast<int>((y - 1 + 0.5) * 3 / 4));
          if ((sp >> 24) != 0 || (sp & 0x00FFFFFF) != 0) {
            want = 0;
            for (int k = 0; k < 4; ++k) {
              const uint32_t sc = (sp >> (8 * k)) & 0xFF, dc = (d >> (8 * k)) & 0xFF;
              want |= std::min<uint32_t>(sc + (dc * (255 - (sp >> 24)) + 127) / 255, 255)
                      << (8 * k);
            }
          }
        }
        ASSERT_EQ(dst.At(x, y), want)
            << "case dx " << c.dx << " dw " << c.dw << " at " << x << "," << y;
      }
  }
}

// Unscaled and stretched premultiplied blends give each channel
// min(src + (dst x (255 - alpha) + 127) / 255, 255) for every alpha and
// channel value (opaque, transparent and half-covered pixels, and sources
// whose colour exceeds their alpha), whichever path they take.
TEST(Bitmaps, PremultipliedAlphaBlendIsExactForEveryAlphaAndChannel) {
  constexpr int kSide = 256;
  gdi_test::Canvas src(kSide, kSide), ground(kSide, kSide);
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      // Alpha down the rows; channels across the columns, and below and
      // above the alpha.
      const uint32_t a = static_cast<uint32_t>(y), c = static_cast<uint32_t>(x);
      src.At(x, y) = (a << 24) | (c << 16) | (((c * 7) & 0xFF) << 8) | (255 - c);
      ground.At(x, y) = (((c * 3) & 0xFF) << 24) | ((255 - c) << 16) | (((c * 5) & 0xFF) << 8) | c;
    }
  auto want = [](uint32_t sp, uint32_t d) {
    uint32_t out = 0;
    for (int k = 0; k < 4; ++k) {
      const uint32_t sc = (sp >> (8 * k)) & 0xFF, dc = (d >> (8 * k)) & 0xFF;
      out |= std::min<uint32_t>(sc + (dc * (255 - (sp >> 24)) + 127) / 255, 255) << (8 * k);
    }
    return out;
  };
  const BLENDFUNCTION bf{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  for (int scale : {1, 2}) {
    gdi_test::Canvas dst(kSide * scale, kSide);
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide * scale; ++x) dst.At(x, y) = ground.At(x / scale, y);
    ASSERT_TRUE(AlphaBlend(dst.dc, 0, 0, kSide * scale, kSide, src.dc, 0, 0, kSide, kSide, bf));
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide * scale; ++x) {
        const uint32_t sp = src.At(x / scale, y);
        const uint32_t expected = (sp >> 24) == 0 && (sp & 0x00FFFFFF) == 0
                                      ? ground.At(x / scale, y)
                                      : want(sp, ground.At(x / scale, y));
        ASSERT_EQ(dst.At(x, y), expected) << "scale " << scale << " at " << x << "," << y;
      }
  }
}

// The unscaled premultiplied blend takes its rows several pixels at a
// time: every width, offset and clip piece gives each pixel the one-pixel
// blend (a run of transparent, of opaque and of mixed pixels, and their
// borders), and a blend within one bitmap reads the pixels it already wrote.
TEST(Bitmaps, UnscaledAlphaBlendGivesEachPixelItsBlendAtAnyWidthOffsetAndClip) {
  auto want = [](uint32_t sp, uint32_t d) {
    if (sp == 0) return d;
    uint32_t out = 0;
    for (int k = 0; k < 4; ++k) {
      const uint32_t sc = (sp >> (8 * k)) & 0xFF, dc = (d >> (8 * k)) & 0xFF;
      out |= std::min<uint32_t>(sc + (dc * (255 - (sp >> 24)) + 127) / 255, 255) << (8 * k);
    }
    return out;
  };
  constexpr int kWidth = 24, kHeight = 3;
  gdi_test::Canvas src(kWidth, kHeight);
  std::mt19937 rng(7);
  src.Randomize(rng);
  // Row 0 random; row 1 transparent then opaque runs; row 2 mixed with
  // single transparent and opaque pixels among them.
  for (int x = 0; x < kWidth; ++x) {
    src.At(x, 1) = x % 11 < 5 ? 0 : (src.At(x, 1) | 0xFF000000u);
    if (x % 3 == 0) src.At(x, 2) = x % 2 ? 0 : (src.At(x, 2) | 0xFF000000u);
  }
  struct Case {
    int dx, sx, w;
    RECT clip;  // empty: none
  } cases[] = {
      {0, 0, 1, {}},
      {3, 1, 3, {}},
      {5, 2, 4, {}},
      {1, 0, 5, {}},
      {7, 3, 7, {}},
      {2, 5, 9, {}},
      {0, 0, kWidth, {}},
      {4, 0, 20, {6, 0, 13, 3}},
      {1, 2, 21, {2, 1, 21, 2}},
      {0, 0, kWidth, {1, 0, 2, 3}},
  };
  const BLENDFUNCTION bf{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  for (const Case& c : cases) {
    gdi_test::Canvas dst(kWidth + 8, kHeight);
    dst.Randomize(rng);
    const std::vector<uint32_t> before = dst.Pixels();
    if (c.clip.right > c.clip.left) {
      HRGN clip = CreateRectRgnIndirect(&c.clip);
      SelectClipRgn(dst.dc, clip);
      DeleteObject(clip);
    }
    ASSERT_TRUE(AlphaBlend(dst.dc, c.dx, 0, c.w, kHeight, src.dc, c.sx, 0, c.w, kHeight, bf));
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < dst.width; ++x) {
        const uint32_t old = before[static_cast<size_t>(y * dst.width + x)];
        const bool inside = x >= c.dx && x < c.dx + c.w &&
                            (c.clip.right <= c.clip.left || (x >= c.clip.left && x < c.clip.right &&
                                                             y >= c.clip.top && y < c.clip.bottom));
        const uint32_t expected = inside ? want(src.At(c.sx + x - c.dx, y), old) : old;
        ASSERT_EQ(dst.At(x, y), expected)
            << "case dx " << c.dx << " w " << c.w << " at " << x << "," << y;
      }
  }
  // One pixel to the right within one bitmap: each pixel blends the one
  // before it as already blended.
  gdi_test::Canvas same(kWidth, 1);
  for (int x = 0; x < kWidth; ++x) same.At(x, 0) = 0x40102030u + static_cast<uint32_t>(x);
  std::vector<uint32_t> expected = same.Pixels();
  for (int x = 1; x < kWidth; ++x)
    expected[static_cast<size_t>(x)] =
        want(expected[static_cast<size_t>(x - 1)], expected[static_cast<size_t>(x)]);
  ASSERT_TRUE(AlphaBlend(same.dc, 1, 0, kWidth - 1, 1, same.dc, 0, 0, kWidth - 1, 1, bf));
  EXPECT_EQ(same.Pixels(), expected);
}

TEST(Bitmaps, AlphaBlendAndTransparentBlt) {
  gdi_test::Canvas src(2, 1), dst(2, 1);
  src.At(0, 0) = 0x80400000;  // premultiplied half-transparent red 0x80
  src.At(1, 0) = 0x00FF00FF;  // the key colour
  dst.Fill(0x000000FF);
  BLENDFUNCTION bf{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  ASSERT_TRUE(AlphaBlend(dst.dc, 0, 0, 1, 1, src.dc, 0, 0, 1, 1, bf));
  const uint32_t v = dst.At(0, 0);
  EXPECT_NEAR(static_cast<int>((v >> 16) & 0xFF), 0x40, 1);
  EXPECT_NEAR(static_cast<int>(v & 0xFF), 0x7F, 1);
  dst.Fill(0x00010203);
  ASSERT_TRUE(TransparentBlt(dst.dc, 0, 0, 2, 1, src.dc, 0, 0, 2, 1, RGB(0xFF, 0, 0xFF)));
  EXPECT_EQ(dst.At(1, 0), 0x00010203u);
  EXPECT_EQ(dst.At(0, 0), 0x00400000u);
}

TEST(Bitmaps, CompatibleBitmapsFollowWin32Rules) {
  HDC mem = CreateCompatibleDC(nullptr);
  HBITMAP mono = CreateCompatibleBitmap(mem, 10, 10);
  BITMAP bm{};
  ASSERT_EQ(GetObjectW(mono, sizeof bm, &bm), static_cast<int>(sizeof bm));
  EXPECT_EQ(bm.bmBitsPixel, 1);
  EXPECT_EQ(bm.bmWidthBytes, 2);
  HBITMAP stock = CreateCompatibleBitmap(mem, 0, 5);
  GetObjectW(stock, sizeof bm, &bm);
  EXPECT_EQ(bm.bmWidth, 1);
  EXPECT_EQ(bm.bmBitsPixel, 1);
  // The monochrome-bitmap swap reads the selected bitmap.
  gdi_test::Canvas c(7, 3);
  HBITMAP one = CreateBitmap(1, 1, 1, 1, nullptr);
  HGDIOBJ cur = SelectObject(c.dc, one);
  GetObjectW(cur, sizeof bm, &bm);
  EXPECT_EQ(bm.bmWidth, 7);
  EXPECT_EQ(bm.bmBitsPixel, 32);
  EXPECT_EQ(GetObjectType(c.dc), OBJ_MEMDC);
  SelectObject(c.dc, cur);
  HBITMAP colour = CreateCompatibleBitmap(c.dc, 4, 4);
  GetObjectW(colour, sizeof bm, &bm);
  EXPECT_EQ(bm.bmBitsPixel, 32);
  // A bitmap selected into one DC cannot go into another.
  HGDIOBJ prev = SelectObject(mem, colour);
  ASSERT_NE(prev, nullptr);
  HDC other = CreateCompatibleDC(nullptr);
  EXPECT_EQ(SelectObject(other, colour), nullptr);
  EXPECT_FALSE(DeleteObject(colour));
  SelectObject(mem, prev);
  EXPECT_TRUE(DeleteObject(colour));
  DeleteDC(other);
  DeleteObject(one);
  DeleteObject(mono);
  DeleteDC(mem);
}

// Faulting a large bitmap's pages in ahead changes none of its pixels,
// loses none drawn while it runs, and the bitmap may go at once; small
// bitmaps and handles of other kinds are passed over.
TEST(Bitmaps, PrefaultingKeepsEveryPixel) {
  gdi_test::Canvas c(4, 4);
  HDC mem = CreateCompatibleDC(c.dc);
  constexpr int kWidth = 1200, kHeight = 900;
  for (bool draw_at_once : {false, true}) {
    HBITMAP big = CreateCompatibleBitmap(c.dc, kWidth, kHeight);
    ASSERT_TRUE(big);
    HGDIOBJ old = SelectObject(mem, big);
    plat::gdi::PrefaultBitmap(big);
    plat::gdi::PrefaultBitmap(big);  // a second ask while the first runs
    if (draw_at_once) SetPixel(mem, kWidth - 1, kHeight - 1, RGB(1, 2, 3));
    SetPixel(mem, 0, 0, RGB(4, 5, 6));
    EXPECT_EQ(GetPixel(mem, 0, 0), RGB(4, 5, 6));
    EXPECT_EQ(GetPixel(mem, kWidth / 2, kHeight / 2), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(mem, kWidth - 1, kHeight - 1), draw_at_once ? RGB(1, 2, 3) : RGB(0, 0, 0));
    SelectObject(mem, old);
    EXPECT_TRUE(DeleteObject(big));
  }
  HBITMAP small = CreateCompatibleBitmap(c.dc, 8, 8);
  plat::gdi::PrefaultBitmap(small);
  plat::gdi::PrefaultBitmap(nullptr);
  plat::gdi::PrefaultBitmap(reinterpret_cast<HBITMAP>(mem));
  EXPECT_TRUE(DeleteObject(small));
  DeleteDC(mem);
}

}  // namespace
