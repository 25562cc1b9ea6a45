#include "pdf/codecs/ckl_faxmodule.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "pdf/codecs/ckl_scanlinereader.h"
#include "pdf/codecs/kl_fax.h"
#include "pdf/codecs/tests/bilevel_tiff.h"

namespace ckl_faxmodule_test {

namespace {

using bilevel_tiff::Image;

// The picture in the fax module's layout: 1 = white.
std::vector<KL_BYTE> WhiteIsOne(const Image& picture) {
  std::vector<KL_BYTE> rows(picture.bits);
  for (KL_BYTE& b : rows) b = static_cast<KL_BYTE>(~b);
  return rows;
}

struct Encoded {
  std::vector<KL_BYTE> data;
  bool ok = false;
};

Encoded EncodeG4(const Image& picture) {
  std::vector<KL_BYTE> rows = WhiteIsOne(picture);
  CKL_FaxModule module;
  KL_BYTE* out = nullptr;
  KL_UINT32 size = 0;
  Encoded result;
  result.ok = module.Encode(rows.data(), picture.width, picture.height, picture.RowBytes(), &out,
                            &size) != 0;
  if (out) result.data.assign(out, out + size);
  KL_Free(out);
  return result;
}

const struct {
  const char* name;
  Image (*make)();
} kPictures[] = {
    {"Page1728", [] { return bilevel_tiff::MakeShapes(1728, 80, 11); }},
    {"Noise37", [] { return bilevel_tiff::MakeNoise(37, 23, 4); }},
    {"Runs6000", [] { return bilevel_tiff::MakeRuns(6000, 36); }},
    {"OnePixel", [] { return bilevel_tiff::MakeNoise(1, 9, 2); }},
};

TEST(FaxEncodeTest, OwnDecoderReadsTheOutputBack) {
  for (const auto& p : kPictures) {
    Image picture = p.make();
    Encoded encoded = EncodeG4(picture);
    ASSERT_TRUE(encoded.ok) << p.name;
    std::vector<KL_BYTE> rows(static_cast<size_t>(picture.RowBytes()) * picture.height);
    KL_INT32 pos = 0;
    KL_FaxG4DecodeImage(nullptr, encoded.data.data(), static_cast<KL_UINT32>(encoded.data.size()),
                        pos, rows.data(), picture.width, picture.height, 0);
    Image decoded = bilevel_tiff::FromDecoderRows(rows, picture.width, picture.height,
                                                  picture.RowBytes(), false);
    EXPECT_EQ(decoded.bits, picture.bits) << p.name;
    // Only the last byte may hold padding.
    EXPECT_GT(pos, static_cast<KL_INT32>(encoded.data.size() * 8) - 8) << p.name;
  }
}

TEST(FaxEncodeTest, LibtiffReadsTheOutputBack) {
  if (!bilevel_tiff::HaveTool("tiffcp")) GTEST_SKIP() << "tiffcp not installed";
  for (const auto& p : kPictures) {
    Image picture = p.make();
    Encoded encoded = EncodeG4(picture);
    ASSERT_TRUE(encoded.ok) << p.name;
    bilevel_tiff::ScopedTempDir temp;
    const std::string& dir = temp.path();
    std::string coded = dir + "/" + p.name + "_g4.tif", plain = dir + "/" + p.name + "_plain.tif";
    ASSERT_TRUE(bilevel_tiff::WriteTiff(coded, picture.width, picture.height, 4, encoded.data));
    ASSERT_TRUE(bilevel_tiff::Run("tiffcp -c none " + coded + " " + plain)) << p.name;
    std::optional<bilevel_tiff::Tiff> tiff = bilevel_tiff::ReadTiff(plain);
    ASSERT_TRUE(tiff) << p.name;
    std::optional<Image> pixels = bilevel_tiff::PixelsOf(*tiff);
    ASSERT_TRUE(pixels) << p.name;
    EXPECT_EQ(pixels->bits, picture.bits) << p.name;
  }
}

TEST(FaxEncodeTest, AllWhiteRowsAreOneBitEach) {
  std::vector<KL_BYTE> rows(3 * 4, 0xFF);
  CKL_FaxModule module;
  KL_BYTE* out = nullptr;
  KL_UINT32 size = 0;
  ASSERT_TRUE(module.Encode(rows.data(), 30, 3, 4, &out, &size));
  ASSERT_EQ(size, 1u);
  EXPECT_EQ(out[0], 0xE0);  // three V0 codes, then zero padding
  KL_Free(out);
}

TEST(FaxEncodeTest, RefusesRowsShorterThanTheWidth) {
  std::vector<KL_BYTE> rows(16, 0xFF);
  CKL_FaxModule module;
  KL_BYTE* out = reinterpret_cast<KL_BYTE*>(&module);
  KL_UINT32 size = 7;
  EXPECT_FALSE(module.Encode(rows.data(), 17, 2, 2, &out, &size));
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(size, 0u);
  EXPECT_FALSE(module.Encode(rows.data(), 0, 2, 2, &out, &size));
  EXPECT_FALSE(module.Encode(rows.data(), 8, 0, 1, &out, &size));
}

// Group 4 rows from our own encoder, for decoder tests that need no tools.
std::vector<KL_BYTE> G4Stripes(KL_INT32 width, KL_INT32 height) {
  Image picture = Image::Blank(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = y % 5; x < width; x += 3 + y % 4) picture.SetBlack(x, y);
  return EncodeG4(picture).data;
}

TEST(FaxModuleDecoderTest, ColumnsAndRowsZeroTakeTheImageSize) {
  std::vector<KL_BYTE> data = G4Stripes(50, 8);
  CKL_FaxModule module;
  struct Case {
    KL_INT32 width, height, columns, rows, want_width, want_height;
  };
  for (const Case& c :
       {Case{50, 8, 0, 0, 50, 8}, Case{99, 99, 50, 8, 50, 8}, Case{50, 3, 0, 0, 50, 3}}) {
    std::unique_ptr<CKL_ScanlineReader> reader =
        module.CreateDecoder(data.data(), static_cast<KL_UINT32>(data.size()), c.width, c.height,
                             -1, 0, 0, 0, c.columns, c.rows);
    ASSERT_TRUE(reader);
    EXPECT_EQ(reader->Width(), c.want_width);
    EXPECT_EQ(reader->Height(), c.want_height);
    EXPECT_EQ(reader->Components(), 1);
    EXPECT_EQ(reader->BitsPerComponent(), 1);
    EXPECT_EQ(reader->Pitch(), (c.want_width + 31) / 32 * 4);
  }
  EXPECT_FALSE(module.CreateDecoder(data.data(), 10, 0, 8, -1, 0, 0, 0, 0, 0));
  EXPECT_FALSE(module.CreateDecoder(data.data(), 10, 50, 0, -1, 0, 0, 0, 50, 0));
}

TEST(FaxModuleDecoderTest, BlackIs1InvertsTheRows) {
  std::vector<KL_BYTE> data = G4Stripes(40, 6);
  CKL_FaxModule module;
  auto white_is_1 = module.CreateDecoder(data.data(), static_cast<KL_UINT32>(data.size()), 40, 6,
                                         -1, 0, 0, 0, 40, 6);
  auto black_is_1 = module.CreateDecoder(data.data(), static_cast<KL_UINT32>(data.size()), 40, 6,
                                         -1, 0, 0, 1, 40, 6);
  ASSERT_TRUE(white_is_1 && black_is_1);
  for (int y = 0; y < 6; ++y) {
    const KL_BYTE* a = white_is_1->Line(y);
    const KL_BYTE* b = black_is_1->Line(y);
    ASSERT_TRUE(a && b);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(a[i], static_cast<KL_BYTE>(~b[i]));
  }
}

TEST(FaxModuleDecoderTest, DataEndingMidLineGivesThatLineThenTheEnd) {
  const KL_INT32 width = 200, height = 10;
  Image picture = Image::Blank(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; x += 2) picture.SetBlack(x, y);  // many codes per line
  Encoded full = EncodeG4(picture);
  ASSERT_TRUE(full.ok);
  // Cut inside row 3: find how far three rows reach, then keep a few more
  // bits.
  std::vector<KL_BYTE> rows(static_cast<size_t>(picture.RowBytes()) * 3);
  KL_INT32 pos = 0;
  KL_FaxG4DecodeImage(nullptr, full.data.data(), static_cast<KL_UINT32>(full.data.size()), pos,
                      rows.data(), width, 3, 0);
  std::vector<KL_BYTE> cut(full.data.begin(), full.data.begin() + pos / 8 + 4);

  CKL_FaxModule module;
  auto reader = module.CreateDecoder(cut.data(), static_cast<KL_UINT32>(cut.size()), width, height,
                                     -1, 0, 0, 1, width, height);
  ASSERT_TRUE(reader);
  for (int y = 0; y < 3; ++y) ASSERT_TRUE(reader->Line(y));
  const KL_BYTE* partial = reader->Line(3);
  ASSERT_TRUE(partial);
  // BlackIs1: the decoded start of row 3 is black/white, its rest all white.
  EXPECT_EQ(partial[0], 0xAA);
  EXPECT_EQ(partial[(width + 7) / 8 - 1] & 0xF0, 0x00);
  EXPECT_EQ(reader->Line(4), nullptr);
  EXPECT_EQ(reader->SourceBytesUsed(), static_cast<KL_INT32>(cut.size()));
}

// Coded data from a text of 0s and 1s (spaces ignored), zero-padded.
std::vector<KL_BYTE> CodedBits(const char* bits) {
  std::vector<KL_BYTE> data;
  int n = 0;
  for (const char* c = bits; *c; ++c) {
    if (*c != '0' && *c != '1') continue;
    if (n % 8 == 0) data.push_back(0);
    if (*c == '1') data.back() |= 0x80 >> (n % 8);
    ++n;
  }
  return data;
}

// Rows of an 8-pixel image (BlackIs1) through the module's decoder.
std::vector<int> DecodeByteRows(const std::vector<KL_BYTE>& data, KL_INT32 K, KL_BOOL align,
                                int rows) {
  CKL_FaxModule module;
  auto reader = module.CreateDecoder(data.data(), static_cast<KL_UINT32>(data.size()), 8, rows, K,
                                     0, align, 1, 8, rows);
  std::vector<int> result;
  for (int y = 0; reader && y < rows; ++y) {
    const KL_BYTE* row = reader->Line(y);
    result.push_back(row ? row[0] : -1);
  }
  return result;
}

TEST(FaxModuleDecoderTest, EncodedByteAlign) {
  // Row 0: V0 (white). Row 1: horizontal white 3, black 2, then V0.
  struct Case {
    const char* name;
    const char* bits;
    std::vector<int> rows;
  };
  const Case cases[] = {
      {"aligned rows", "1 0000000  0011000111 000000", {0x00, 0x18, -1}},
      // The padding after row 0 holds a 1: the data is not aligned after
      // all, so alignment is switched off and no coded bit is dropped.
      {"unaligned rows", "1 0011000111 0011000111", {0x00, 0x18, 0x18}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DecodeByteRows(CodedBits(c.bits), -1, 1, 3), c.rows) << c.name;
  }
}

TEST(FaxModuleDecoderTest, TagBitSelectsTheCodingOfEachLine) {
  // K > 0: EOL, then a tag bit: 1 for a one-dimensional line, 0 for a
  // two-dimensional one coded against the line before.
  //   line 0, 1-D: white 3 (1000), black 2 (11), white 3 (1000)
  //   line 1, 2-D: V0 V0 V0 (the same as line 0)
  //   line 2, 1-D: white 8 (10011)
  std::vector<KL_BYTE> data = CodedBits(
      "000000000001 1 1000 11 1000"
      "000000000001 0 1 1 1"
      "000000000001 1 10011");
  EXPECT_EQ(DecodeByteRows(data, 2, 0, 3), (std::vector<int>{0x18, 0x18, 0x00}));
}

// An image taller than its data: with EndOfBlock, the rows end at the end
// of block (Group 4's EOFB, Group 3's RTC) and what follows it is not
// drawn; without it, decoding goes on.
TEST(FaxModuleDecoderTest, EndOfBlockEndsTheRows) {
  const std::string eol = "000000000001 ";
  const std::string rtc = eol + eol + eol + eol + eol + eol;
  std::string rtc_2d;
  for (int i = 0; i < 6; ++i) rtc_2d += eol + "1 ";
  struct Case {
    const char* name;
    KL_INT32 K;
    KL_BOOL end_of_line;
    std::string bits;
    std::vector<int> rows;  // with EndOfBlock; -1: no row
  };
  // Rows: 10011 is white 8 (0x00); 1000 11 1000 is white 3, black 2,
  // white 3 (0x18); in 2-D, 1 1 1 repeats the row above, and 001 1000 11 1
  // is that row coded horizontally.
  const Case cases[] = {
      {"group 4 EOFB",
       -1,
       0,
       "1 0011000111 " + eol + eol + "0011000111 0011000111",
       {0x00, 0x18, -1, -1}},
      {"1-D RTC",
       0,
       1,
       eol + "10011 " + eol + "1000111000 " + rtc + eol + "1000111000",
       {0x00, 0x18, -1, -1}},
      {"1-D RTC, EndOfLine not set",
       0,
       0,
       eol + "10011 " + eol + "1000111000 " + rtc + eol + "1000111000",
       {0x00, 0x18, -1, -1}},
      {"2-D RTC",
       2,
       1,
       eol + "1 1000111000 " + eol + "0 111 " + rtc_2d + eol + "1 10011",
       {0x18, 0x18, -1, -1}},
      // Fill before an EOL makes it longer, not two of them.
      {"EOLs after fill",
       0,
       1,
       "0000000" + eol + "10011 00000" + eol + "1000111000 0000000000" + eol + "10011",
       {0x00, 0x18, 0x00, -1}},
  };
  CKL_FaxModule module;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<KL_BYTE> data = CodedBits(c.bits.c_str());
    for (KL_BOOL end_of_block : {1, 0}) {
      auto reader = module.CreateDecoder(data.data(), static_cast<KL_UINT32>(data.size()), 8, 4,
                                         c.K, c.end_of_line, 0, 1, 8, 4, end_of_block);
      ASSERT_TRUE(reader);
      std::vector<int> rows;
      for (int y = 0; y < 4; ++y) {
        const KL_BYTE* row = reader->Line(y);
        rows.push_back(row ? row[0] : -1);
      }
      if (end_of_block) {
        EXPECT_EQ(rows, c.rows);
      } else {
        EXPECT_EQ(std::vector<int>(rows.begin(), rows.begin() + 2),
                  std::vector<int>(c.rows.begin(), c.rows.begin() + 2));
        EXPECT_NE(rows[2], -1) << "without EndOfBlock the data goes on";
      }
    }
  }
}

}  // namespace

namespace {

// Valid Group 4 data with bits flipped, read with every coding: decoding
// must stay inside its buffers and end.
TEST(FaxHostileInputTest, MutatedDataDecodesSafelyWithEveryCoding) {
  Image picture = bilevel_tiff::MakeShapes(301, 40, 21);
  Encoded encoded = EncodeG4(picture);
  ASSERT_TRUE(encoded.ok);
  uint32_t state = 2024;
  auto next = [&state] {
    state = state * 1664525 + 1013904223;
    return state >> 8;
  };
  CKL_FaxModule module;
  for (int trial = 0; trial < 60; ++trial) {
    std::vector<KL_BYTE> data = encoded.data;
    for (int flips = 1 + trial % 7; flips > 0; --flips)
      data[next() % data.size()] ^= static_cast<KL_BYTE>(1 << (next() % 8));
    for (KL_INT32 K : {-1, 0, 3}) {
      auto reader =
          module.CreateDecoder(data.data(), static_cast<KL_UINT32>(data.size()), picture.width,
                               picture.height, K, trial & 1, trial & 2, trial & 4, 0, 0);
      ASSERT_TRUE(reader);
      for (int y = 0; y < picture.height; ++y) reader->Line(y);
      EXPECT_LE(reader->SourceBytesUsed(), static_cast<KL_INT32>(data.size()));
    }
    std::vector<KL_BYTE> rows(static_cast<size_t>(picture.RowBytes()) * picture.height);
    KL_INT32 pos = 0;
    KL_FaxG4DecodeImage(nullptr, data.data(), static_cast<KL_UINT32>(data.size()), pos, rows.data(),
                        picture.width, picture.height, picture.RowBytes());
    EXPECT_LE(pos, static_cast<KL_INT32>(data.size() * 8));
  }
}

}  // namespace

}  // namespace ckl_faxmodule_test
