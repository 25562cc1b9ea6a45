// The fuzz targets' seeds, replayed on every build: small DIBs of every
// format and region data, then truncated, bit-flipped and stretched variants.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "platform/gdi/gdi_text.h"
#include "platform/gdi/tests/gdi_font_fixture.h"
#include "platform/gdi/tests/gdi_test_util.h"

int PlatGdiDibFuzzOne(const uint8_t* data, size_t size);
bool PlatGdiDibFuzzInputs(const uint8_t* data, size_t size, std::vector<uint8_t>* info,
                          std::vector<uint8_t>* bits);
int PlatGdiRegionFuzzOne(const uint8_t* data, size_t size);
int PlatGdiTextFuzzOne(const uint8_t* data, size_t size);

namespace {

std::vector<uint8_t> DibSeed(int bpp, DWORD compression, bool top_down) {
  const int w = 5, h = 3;
  const int colors = bpp <= 8 ? 1 << bpp : 0;
  BITMAPINFOHEADER hdr = gdi_test::Info(w, top_down ? -h : h, bpp).bmiHeader;
  hdr.biCompression = compression;
  std::vector<uint8_t> out(sizeof hdr);
  std::vector<uint8_t> extra;
  if (compression == BI_BITFIELDS) {
    const DWORD m[3] = {bpp == 16 ? 0xF800u : 0xFF0000u, bpp == 16 ? 0x07E0u : 0xFF00u,
                        bpp == 16 ? 0x1Fu : 0xFFu};
    extra.assign(reinterpret_cast<const uint8_t*>(m), reinterpret_cast<const uint8_t*>(m) + 12);
  }
  for (int i = 0; i < colors; ++i)
    extra.insert(extra.end(), {static_cast<uint8_t>(i * 17), 0x20, 0x40, 0});
  std::vector<uint8_t> bits;
  if (compression == BI_RLE8 || compression == BI_RLE4) {
    bits = {3, 0x12, 0, 3, 1, 2, 3, 0, 0, 0, 2, 1, 1, 2, 0x21, 0, 0, 0, 1};
  } else {
    bits.resize(((w * bpp + 31) / 32) * 4 * h);
    for (size_t i = 0; i < bits.size(); ++i) bits[i] = static_cast<uint8_t>(i * 37);
  }
  hdr.biSizeImage = static_cast<DWORD>(bits.size());
  std::memcpy(out.data(), &hdr, sizeof hdr);
  out.insert(out.end(), extra.begin(), extra.end());
  out.insert(out.end(), bits.begin(), bits.end());
  return out;
}

std::vector<std::vector<uint8_t>> Variants(const std::vector<uint8_t>& seed) {
  std::vector<std::vector<uint8_t>> out{seed};
  std::mt19937 rng(99);
  for (size_t cut = 0; cut < seed.size(); cut += 1 + seed.size() / 32)
    out.emplace_back(seed.begin(), seed.begin() + cut);
  for (int i = 0; i < 200; ++i) {
    auto v = seed;
    v[rng() % v.size()] ^= static_cast<uint8_t>(1u << (rng() % 8));
    out.push_back(v);
  }
  // Stretched sizes: large widths, heights and counts in the first fields.
  for (uint32_t big : {0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu, 0x10000u}) {
    for (size_t at : {4u, 8u, 20u, 32u}) {
      if (at + 4 > seed.size()) continue;
      auto v = seed;
      std::memcpy(v.data() + at, &big, 4);
      out.push_back(v);
    }
  }
  return out;
}

TEST(FuzzSeeds, DibSeedsAndVariantsRunClean) {
  const struct {
    int bpp;
    DWORD compression;
  } formats[] = {{1, BI_RGB},  {4, BI_RGB},  {8, BI_RGB},        {16, BI_RGB}, {16, BI_BITFIELDS},
                 {24, BI_RGB}, {32, BI_RGB}, {32, BI_BITFIELDS}, {8, BI_RLE8}, {4, BI_RLE4}};
  for (const auto& f : formats)
    for (bool top : {false, true}) {
      if (top && (f.compression == BI_RLE8 || f.compression == BI_RLE4)) continue;
      for (const auto& v : Variants(DibSeed(f.bpp, f.compression, top)))
        PlatGdiDibFuzzOne(v.data(), v.size());
    }
}

const BITMAPINFOHEADER& Header(const std::vector<uint8_t>& info) {
  return *reinterpret_cast<const BITMAPINFOHEADER*>(info.data());
}

// The DIB target skips nothing the decoder accepts, and keeps each run
// fast: a 17 MB run-length stream (enough runs to carry a 32-bit position
// past its range) reaches the decoder whole; a run-length bitmap is no
// larger than its runs reach; an uncompressed bitmap keeps
// the rows, or short of a row the pixels, the input holds; a short input
// reads zeros for the header bytes it lacks.
TEST(FuzzSeeds, DibTargetTakesInputsOfAnySize) {
  std::vector<uint8_t> rle = DibSeed(8, BI_RLE8, false);
  const size_t header = rle.size() - 19;
  rle.resize(header + (17u << 20));
  for (size_t i = header; i + 1 < rle.size(); i += 2) {
    rle[i] = 255;
    rle[i + 1] = 2;
  }
  BITMAPINFOHEADER hdr;
  std::memcpy(&hdr, rle.data(), sizeof hdr);
  hdr.biSizeImage = 0xFFFFFFF0;  // more than the input holds
  std::memcpy(rle.data(), &hdr, sizeof hdr);
  std::vector<uint8_t> info, bits;
  ASSERT_TRUE(PlatGdiDibFuzzInputs(rle.data(), rle.size(), &info, &bits));
  EXPECT_EQ(bits.size(), (17u << 20) + 1);
  EXPECT_EQ(Header(info).biSizeImage, 17u << 20);
  EXPECT_EQ(Header(info).biWidth, 5);
  EXPECT_EQ(Header(info).biHeight, 1);  // the runs never leave the first row
  PlatGdiDibFuzzOne(rle.data(), rle.size());
  // 8363 x 4352 at 4 bits whose runs reach x 36 and row 2: 36 x 3.
  std::vector<uint8_t> wide = DibSeed(4, BI_RLE4, false);
  std::memcpy(&hdr, wide.data(), sizeof hdr);
  hdr.biWidth = 8363;
  hdr.biHeight = 4352;
  std::memcpy(wide.data(), &hdr, sizeof hdr);
  ASSERT_TRUE(PlatGdiDibFuzzInputs(wide.data(), wide.size(), &info, &bits));
  EXPECT_EQ(Header(info).biWidth, 36);
  EXPECT_EQ(Header(info).biHeight, 3);

  // 4000 x 3000 at 32 bits with two rows of bits: a bitmap of two rows.
  std::vector<uint8_t> big = DibSeed(32, BI_RGB, true);
  std::memcpy(&hdr, big.data(), sizeof hdr);
  hdr.biWidth = 4000;
  hdr.biHeight = -3000;
  std::memcpy(big.data(), &hdr, sizeof hdr);
  big.resize(sizeof hdr + 2 * 16000 + 5, 0x7F);
  ASSERT_TRUE(PlatGdiDibFuzzInputs(big.data(), big.size(), &info, &bits));
  EXPECT_EQ(Header(info).biWidth, 4000);
  EXPECT_EQ(Header(info).biHeight, -2);
  ASSERT_EQ(bits.size(), 2u * 16000 + 1);
  EXPECT_EQ(bits[2 * 16000 - 1], 0x7F);
  PlatGdiDibFuzzOne(big.data(), big.size());
  // Three rows of 67 million pixels with 12 bytes of bits: 3 pixels.
  hdr.biWidth = 67108869;
  hdr.biHeight = -3;
  std::memcpy(big.data(), &hdr, sizeof hdr);
  big.resize(sizeof hdr + 12);
  ASSERT_TRUE(PlatGdiDibFuzzInputs(big.data(), big.size(), &info, &bits));
  EXPECT_EQ(Header(info).biWidth, 3);
  EXPECT_EQ(Header(info).biHeight, -1);

  // The first 20 bytes of a 1-bit header: the rest reads as zeros, which
  // still parses (no colour count: the full table).
  const std::vector<uint8_t> mono = DibSeed(1, BI_RGB, false);
  EXPECT_TRUE(PlatGdiDibFuzzInputs(mono.data(), 20, &info, &bits));
  PlatGdiDibFuzzOne(mono.data(), 20);
}

TEST(FuzzSeeds, RegionSeedsAndVariantsRunClean) {
  HRGN a = CreateEllipticRgn(0, 0, 30, 20);
  HRGN b = CreateRectRgn(5, 5, 50, 9);
  CombineRgn(a, a, b, RGN_XOR);
  const DWORD n = GetRegionData(a, 0, nullptr);
  std::vector<uint8_t> seed(1 + n);
  GetRegionData(a, n, reinterpret_cast<RGNDATA*>(seed.data() + 1));
  DeleteObject(a);
  DeleteObject(b);
  for (uint8_t first : {0, 1}) {
    seed[0] = first;
    for (const auto& v : Variants(seed)) PlatGdiRegionFuzzOne(v.data(), v.size());
  }
}

class TextFuzzSeeds : public gdi_test::FontTest {};

std::vector<uint8_t> TextSeed(const LOGFONTW& lf, const uint32_t (&words)[4],
                              const std::u16string& text) {
  std::vector<uint8_t> out(sizeof lf + sizeof words + 2 * text.size());
  std::memcpy(out.data(), &lf, sizeof lf);
  std::memcpy(out.data() + sizeof lf, words, sizeof words);
  std::memcpy(out.data() + sizeof lf + sizeof words, text.data(), 2 * text.size());
  return out;
}

TEST_F(TextFuzzSeeds, SeedsAndVariantsRunClean) {
  std::vector<LOGFONTW> fonts;
  auto font = [&](const char16_t* face, LONG height, LONG width, LONG escapement, BYTE charset,
                  BYTE quality) {
    LOGFONTW lf = Record(face, height);
    lf.lfWidth = width;
    lf.lfEscapement = escapement;
    lf.lfCharSet = charset;
    lf.lfQuality = quality;
    fonts.push_back(lf);
  };
  font(u"Arial", -12, 0, 0, ANSI_CHARSET, 0);
  font(u"Tahoma", 0x7FFFFFFF, 0, 900, DEFAULT_CHARSET, NONANTIALIASED_QUALITY);
  font(u"", static_cast<LONG>(0x80000000), -0x7FFFFFFF, -2700, SHIFTJIS_CHARSET, 0);
  font(u"SimSun", 40, 0x40000000, 1000000000, GB2312_CHARSET, PROOF_QUALITY);
  font(u"No Such Face", -7, 3, 450, 0xEE, 0xFF);
  LOGFONTW unterminated = Record(u"", -16);
  for (WCHAR& c : unterminated.lfFaceName) c = u'A';
  unterminated.lfWeight = 0x7FFFFFFF;
  unterminated.lfItalic = 0xFF;
  fonts.push_back(unterminated);
  std::u16string long_line(3000, u'w');
  for (size_t i = 7; i < long_line.size(); i += 11) long_line[i] = u' ';
  const std::u16string texts[] = {
      u"Hello &File\tTab&",
      std::u16string(u"x\xD800y\xDC00z\xD83D\xDE00") + u"\r\n\n&&",
      long_line,
      u"\x4E2D\x6587 mixed \x65E5\x672C\t\t end",
      u"",
  };
  const uint32_t word_sets[][4] = {
      {0, DT_WORDBREAK | DT_EXPANDTABS | DT_CALCRECT, 30, GGO_NATIVE},
      {ETO_OPAQUE | ETO_CLIPPED | 0x1800 | (TA_CENTER << 16), DT_END_ELLIPSIS | DT_MODIFYSTRING,
       0xFFFFFFFF, GGO_GRAY8_BITMAP | 0x400 | 0x200 | (2u << 12)},
      {ETO_GLYPH_INDEX | ETO_PDY | 0x800 | (0x80u << 24), 0xFFFFFFFF, 5,
       GGO_BEZIER | GGO_UNHINTED | 0x100},
      {TA_UPDATECP << 16, DT_PATH_ELLIPSIS | DT_SINGLELINE | DT_VCENTER, 0x7FFF,
       GGO_BITMAP | GGO_GLYPH_INDEX | 0x400},
  };
  std::mt19937 rng(7272);
  for (const auto& lf : fonts)
    for (const auto& t : texts)
      for (const auto& w : word_sets) {
        const auto seed =
            TextSeed(lf, w, t.size() > 200 && lf.lfHeight != -12 ? t.substr(0, 200) : t);
        PlatGdiTextFuzzOne(seed.data(), seed.size());
        for (int k = 0; k < 3; ++k) {
          auto v = seed;
          v[rng() % v.size()] ^= static_cast<uint8_t>(1u << (rng() % 8));
          PlatGdiTextFuzzOne(v.data(), v.size());
        }
        PlatGdiTextFuzzOne(seed.data(), seed.size() / 2);
      }
}

std::vector<std::vector<uint8_t>> SeedFolder(const char* folder) {
  std::vector<std::vector<uint8_t>> out;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(PAGORY_TEST_DATA "/") + folder))
    out.push_back(gdi_test::ReadFileBytes(entry.path().string()));
  return out;
}

// The committed seeds the fuzzers start from (tests/data/make_fuzz_seeds.py)
// get past the readers: every DIB header parses, every region's data makes a
// region, and the texts draw.
TEST_F(TextFuzzSeeds, CommittedSeedsReachTheDecoders) {
  const auto dibs = SeedFolder("dib_seeds");
  EXPECT_EQ(dibs.size(), 8u);
  for (const auto& seed : dibs) {
    std::vector<uint8_t> info, bits;
    EXPECT_TRUE(PlatGdiDibFuzzInputs(seed.data(), seed.size(), &info, &bits));
    PlatGdiDibFuzzOne(seed.data(), seed.size());
  }
  const auto regions = SeedFolder("region_seeds");
  EXPECT_EQ(regions.size(), 5u);
  for (const auto& seed : regions) {
    const std::vector<uint8_t> data(seed.begin() + 1, seed.end());  // aligned, as the target's
    HRGN region = ExtCreateRegion(nullptr, static_cast<DWORD>(data.size()),
                                  reinterpret_cast<const RGNDATA*>(data.data()));
    EXPECT_NE(region, nullptr);
    DeleteObject(region);
    PlatGdiRegionFuzzOne(seed.data(), seed.size());
  }
  const auto texts = SeedFolder("text_seeds");
  EXPECT_EQ(texts.size(), 3u);
  for (const auto& seed : texts) PlatGdiTextFuzzOne(seed.data(), seed.size());
}

}  // namespace
