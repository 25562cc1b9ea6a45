#include "pdf/codecs/ckl_jbig2genericregionproc.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "pdf/codecs/ckl_jbig2arithdecoder.h"
#include "pdf/codecs/ckl_jbig2bitstream.h"
#include "pdf/codecs/tests/jbig2_test_allocator.h"
#include "pdf/codecs/tests/jbig2_test_encoder.h"

namespace {

using jbig2_test::Bitmap;
using jbig2_test::Bytes;
using jbig2_test::GenericParams;

Bitmap ToBitmap(const CKL_JBig2Image& image) {
  return jbig2_test::UnpackRows(image.GetData(), image.GetWidth(), image.GetHeight(),
                                image.GetStride());
}

void Configure(CKL_JBig2GenericRegionProc* proc, int width, int height,
               const GenericParams& params) {
  proc->GBW = width;
  proc->GBH = height;
  proc->GBTEMPLATE = static_cast<KL_UINT8>(params.gbtemplate);
  proc->TPGDON = params.tpgdon;
  for (int i = 0; i < 8; ++i) proc->GBAT[i] = params.at[i];
}

bool SameContexts(const std::vector<CKL_JBig2ArithCtx>& a,
                  const std::vector<CKL_JBig2ArithCtx>& b) {
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i].MPS != b[i].MPS || a[i].I != b[i].I) return false;
  }
  return true;
}

struct PathCase {
  int gbtemplate;
  bool tpgdon;
  bool useskip;
  int width;
  int height;
  std::vector<int8_t> at = {};  // empty: nominal
};

std::string Name(const testing::TestParamInfo<PathCase>& info) {
  const PathCase& c = info.param;
  std::string at;
  for (int8_t v : c.at) at += v < 0 ? "m" + std::to_string(-v) : std::to_string(v);
  return "t" + std::to_string(c.gbtemplate) + (c.tpgdon ? "_tpgdon" : "") +
         (c.useskip ? "_skip" : "") + "_" + std::to_string(c.width) + "x" +
         std::to_string(c.height) + (at.empty() ? "" : "_at" + at);
}

class JBig2GenericPathTest : public testing::TestWithParam<PathCase> {};

// The fast path (DecodeArith with nominal adaptive pixels) and the general
// path must decode the same stream to the source bitmap and leave the
// contexts and the decoder in the same state.
TEST_P(JBig2GenericPathTest, FastAndGeneralPathsAgree) {
  const PathCase& c = GetParam();
  GenericParams params = jbig2_test::NominalGeneric(c.gbtemplate, c.tpgdon);
  for (size_t i = 0; i < c.at.size(); ++i) params.at[i] = c.at[i];
  Bitmap source = jbig2_test::Perturb(
      jbig2_test::MakeTextLikeBitmap(c.width, c.height, c.width * 7 + c.height), 3, 30);
  Bitmap skip = jbig2_test::MakeNoiseBitmap(c.width, c.height, 11, 30);
  if (c.useskip) {
    params.skip = &skip;
    for (size_t i = 0; i < source.pixels.size(); ++i) {
      if (skip.pixels[i]) source.pixels[i] = 0;
    }
  }
  const Bytes data = jbig2_test::EncodeGeneric(source, params);
  const size_t contexts = CKL_JBig2GenericRegionProc::GetContextCount(c.gbtemplate);
  CKL_JBig2Image skip_image(nullptr);
  Bytes skip_rows;
  if (c.useskip) {
    skip_rows = jbig2_test::PackRows(skip, CKL_JBig2Image::StrideFor(c.width));
    skip_image.Wrap(c.width, c.height, CKL_JBig2Image::StrideFor(c.width), skip_rows.data());
  }

  jbig2_test::ArithDecoding fast(data, contexts);
  CKL_JBig2GenericRegionProc fast_proc(&fast.allocator);
  Configure(&fast_proc, c.width, c.height, params);
  fast_proc.USESKIP = c.useskip;
  fast_proc.SKIP = &skip_image;
  KL_JBig2Ptr<CKL_JBig2Image> fast_image =
      fast_proc.DecodeArith(&fast.decoder, fast.contexts.data());

  jbig2_test::ArithDecoding general(data, contexts);
  CKL_JBig2GenericRegionProc general_proc(&general.allocator);
  Configure(&general_proc, c.width, c.height, params);
  general_proc.USESKIP = c.useskip;
  general_proc.SKIP = &skip_image;
  KL_JBig2Ptr<CKL_JBig2Image> general_image =
      general_proc.DecodeArithGeneral(&general.decoder, general.contexts.data());

  ASSERT_TRUE(fast_image && general_image);
  EXPECT_TRUE(ToBitmap(*fast_image) == source);
  EXPECT_TRUE(ToBitmap(*general_image) == source);
  EXPECT_EQ(memcmp(fast_image->GetData(), general_image->GetData(),
                   static_cast<size_t>(fast_image->GetStride()) * c.height),
            0)
      << "padding bits differ";
  EXPECT_TRUE(SameContexts(fast.contexts, general.contexts));
  EXPECT_EQ(fast.stream.GetPosition(), general.stream.GetPosition());
  EXPECT_EQ(fast.Tail(), general.Tail());
}

std::vector<PathCase> PathCases() {
  std::vector<PathCase> cases;
  const int sizes[][2] = {{1, 1},  {7, 3},   {8, 8},  {9, 4},  {15, 16},  {16, 2},  {17, 9},
                          {31, 5}, {32, 32}, {33, 7}, {63, 3}, {100, 37}, {257, 11}};
  for (int t = 0; t < 4; ++t) {
    for (const auto& size : sizes) {
      cases.push_back({t, false, false, size[0], size[1]});
      cases.push_back({t, true, false, size[0], size[1]});
    }
    cases.push_back({t, true, true, 45, 21});
    cases.push_back({t, false, true, 8, 30});
  }
  // Moved adaptive pixels, in rows above and in the current row (left of
  // the pixel, inside and outside its byte).
  const std::vector<std::vector<int8_t>> moved[4] = {
      {{-1, 0, -3, -1, 2, -2, -2, -2},
       {4, -1, -5, -2, 3, -3, -9, 0},
       {3, -1, -3, -1, 2, -2, -2, -1}},
      {{-4, 0}, {7, -2}},
      {{-2, 0}, {-9, -3}},
      {{-5, 0}, {3, -1}},
  };
  for (int t = 0; t < 4; ++t) {
    for (const auto& at : moved[t]) {
      cases.push_back({t, false, false, 37, 13, at});
      cases.push_back({t, true, false, 64, 9, at});
      cases.push_back({t, false, true, 17, 11, at});
    }
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(TemplatesAndSizes, JBig2GenericPathTest, testing::ValuesIn(PathCases()),
                         Name);

// Decodes data coded with params (the procedure taking whichever path it
// chooses) and returns the image.
KL_JBig2Ptr<CKL_JBig2Image> DecodeWith(jbig2_test::TestAllocator* allocator, const Bytes& data,
                                       int width, int height, const GenericParams& params) {
  CKL_JBig2BitStream stream(allocator, data.data(), static_cast<KL_UINT32>(data.size()));
  CKL_JBig2ArithDecoder decoder(allocator);
  decoder.Start(&stream);
  std::vector<CKL_JBig2ArithCtx> contexts(
      CKL_JBig2GenericRegionProc::GetContextCount(params.gbtemplate));
  CKL_JBig2GenericRegionProc proc(allocator);
  Configure(&proc, width, height, params);
  return proc.DecodeArith(&decoder, contexts.data());
}

TEST(JBig2GenericRegionProcTest, OneAdaptivePixelOffDecodesByTheStandardProcedure) {
  jbig2_test::TestAllocator allocator;
  GenericParams params = jbig2_test::NominalGeneric(0);
  params.at[7] = -1;  // GBATY4
  Bitmap source = jbig2_test::MakeTextLikeBitmap(70, 30, 4);
  KL_JBig2Ptr<CKL_JBig2Image> image =
      DecodeWith(&allocator, jbig2_test::EncodeGeneric(source, params), 70, 30, params);
  ASSERT_TRUE(image);
  EXPECT_TRUE(ToBitmap(*image) == source);
}

TEST(JBig2GenericRegionProcTest, RowsAfterTheDataRunsOutStayWhite) {
  // A region declared far taller than its data, whose coded rows end
  // black: decoding filler would go on repeating them. The coded rows
  // decode exactly; the decoder stops soon after the data ends and the
  // rows after stay white.
  constexpr int kWidth = 1000, kCoded = 12, kDeclared = 12000, kWhiteFrom = 6000;
  for (bool tpgdon : {false, true}) {
    jbig2_test::TestAllocator allocator;
    GenericParams params = jbig2_test::NominalGeneric(0, tpgdon);
    Bitmap source = jbig2_test::MakeTextLikeBitmap(kWidth, kCoded, 6);
    for (int y = 8; y < kCoded; ++y) {
      for (int x = 0; x < kWidth; ++x) source.Set(x, y, 1);
    }
    KL_JBig2Ptr<CKL_JBig2Image> image = DecodeWith(
        &allocator, jbig2_test::EncodeGeneric(source, params), kWidth, kDeclared, params);
    ASSERT_TRUE(image);
    for (int y = 0; y < kCoded; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        ASSERT_EQ(image->GetPixel(x, y), source.Get(x, y)) << x << "," << y << " " << tpgdon;
      }
    }
    const KL_BYTE* rows = image->GetData() + static_cast<size_t>(kWhiteFrom) * image->GetStride();
    const size_t bytes = static_cast<size_t>(kDeclared - kWhiteFrom) * image->GetStride();
    EXPECT_EQ(std::count(rows, rows + bytes, 0), static_cast<std::ptrdiff_t>(bytes)) << tpgdon;
  }
}

TEST(JBig2GenericRegionProcTest, ZeroWidthIsAnEmptyImageNotAFailure) {
  jbig2_test::TestAllocator allocator;
  KL_JBig2Ptr<CKL_JBig2Image> image =
      DecodeWith(&allocator, {}, 0, 5, jbig2_test::NominalGeneric(0));
  ASSERT_TRUE(image);
  EXPECT_EQ(image->GetWidth(), 0);
  EXPECT_EQ(image->GetHeight(), 5);
  EXPECT_EQ(image->GetData(), nullptr);
  EXPECT_TRUE(allocator.errors.empty());
}

TEST(JBig2GenericRegionProcTest, RegionOverTheSizeLimitFailsWithReport) {
  jbig2_test::TestAllocator allocator;
  KL_JBig2Ptr<CKL_JBig2Image> image =
      DecodeWith(&allocator, {}, 32000, 26214, jbig2_test::NominalGeneric(1));
  EXPECT_FALSE(image);
  ASSERT_EQ(allocator.errors.size(), 1u);
  EXPECT_EQ(allocator.errors[0],
            "Generic region decoding procedure: Create Image Failed with width = 32000, height = "
            "26214\n");
}

TEST(JBig2GenericRegionProcTest, LastByteOfARowHoldsOnlyItsPixels) {
  jbig2_test::TestAllocator allocator;
  Bitmap source(9, 3);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 9; ++x) source.Set(x, y, 1);
  }
  for (int t = 0; t < 4; ++t) {
    GenericParams params = jbig2_test::NominalGeneric(t);
    KL_JBig2Ptr<CKL_JBig2Image> image =
        DecodeWith(&allocator, jbig2_test::EncodeGeneric(source, params), 9, 3, params);
    ASSERT_TRUE(image);
    for (int y = 0; y < 3; ++y) {
      const KL_BYTE* row = image->GetData() + y * image->GetStride();
      EXPECT_EQ(row[0], 0xFF);
      EXPECT_EQ(row[1], 0x80) << "template " << t << " row " << y;
    }
  }
}

TEST(JBig2GenericRegionProcTest, SkipAllOnesDecodesNoPixel) {
  for (int t = 0; t < 4; ++t) {
    jbig2_test::TestAllocator allocator;
    // Data that would decode to black everywhere if pixels were decoded.
    Bitmap black(20, 6);
    for (auto& pixel : black.pixels) pixel = 1;
    GenericParams params = jbig2_test::NominalGeneric(t);
    Bytes data = jbig2_test::EncodeGeneric(black, params);
    Bytes ones(static_cast<size_t>(CKL_JBig2Image::StrideFor(20)) * 6, 0xFF);
    CKL_JBig2Image skip(&allocator);
    skip.Wrap(20, 6, CKL_JBig2Image::StrideFor(20), ones.data());
    CKL_JBig2BitStream stream(&allocator, data.data(), static_cast<KL_UINT32>(data.size()));
    CKL_JBig2ArithDecoder decoder(&allocator);
    decoder.Start(&stream);
    std::vector<CKL_JBig2ArithCtx> contexts(CKL_JBig2GenericRegionProc::GetContextCount(t));
    CKL_JBig2GenericRegionProc proc(&allocator);
    Configure(&proc, 20, 6, params);
    proc.USESKIP = 1;
    proc.SKIP = &skip;
    KL_JBig2Ptr<CKL_JBig2Image> image = proc.DecodeArith(&decoder, contexts.data());
    ASSERT_TRUE(image);
    EXPECT_TRUE(ToBitmap(*image) == Bitmap(20, 6)) << "template " << t;
    for (const CKL_JBig2ArithCtx& cx : contexts) {
      ASSERT_TRUE(cx.MPS == 0 && cx.I == 0) << "a pixel was decoded, template " << t;
    }
  }
}

TEST(JBig2GenericRegionProcTest, TypicalPredictionOnAtRowZeroGivesWhiteFirstRow) {
  jbig2_test::TestAllocator allocator;
  Bitmap source(12, 4);
  for (int x = 0; x < 12; x += 2) source.Set(x, 2, 1);
  GenericParams params = jbig2_test::NominalGeneric(2, true);
  KL_JBig2Ptr<CKL_JBig2Image> image =
      DecodeWith(&allocator, jbig2_test::EncodeGeneric(source, params), 12, 4, params);
  ASSERT_TRUE(image);
  EXPECT_TRUE(ToBitmap(*image) == source);
}

TEST(JBig2GenericRegionProcTest, MmrDecodesAndLeavesTheStreamAfterTheCodedRows) {
  jbig2_test::TestAllocator allocator;
  Bitmap source = jbig2_test::MakeTextLikeBitmap(77, 20, 8);
  Bytes data = jbig2_test::EncodeMMR(source);
  const size_t coded = data.size();
  data.insert(data.end(), {0xAB, 0xCD, 0xEF});
  CKL_JBig2BitStream stream(&allocator, data.data(), static_cast<KL_UINT32>(data.size()));
  CKL_JBig2GenericRegionProc proc(&allocator);
  proc.MMR = 1;
  proc.GBW = 77;
  proc.GBH = 20;
  KL_JBig2Ptr<CKL_JBig2Image> image = proc.DecodeMMR(&stream);
  ASSERT_TRUE(image);
  EXPECT_TRUE(ToBitmap(*image) == source);
  stream.AlignByte();
  EXPECT_EQ(stream.GetPosition(), coded);
}

TEST(JBig2GenericRegionProcTest, MmrWithZeroWidthFailsWithReport) {
  jbig2_test::TestAllocator allocator;
  Bytes data = {0x00};
  CKL_JBig2BitStream stream(&allocator, data.data(), 1);
  CKL_JBig2GenericRegionProc proc(&allocator);
  proc.MMR = 1;
  proc.GBW = 0;
  proc.GBH = 3;
  EXPECT_FALSE(proc.DecodeMMR(&stream));
  ASSERT_EQ(allocator.errors.size(), 1u);
  EXPECT_EQ(allocator.errors[0],
            "Generic region decoding procedure: Create Image Failed with width = 0, height = 3\n");
}

}  // namespace
