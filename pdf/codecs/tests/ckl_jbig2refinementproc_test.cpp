#include "pdf/codecs/ckl_jbig2refinementproc.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pdf/codecs/ckl_jbig2arithdecoder.h"
#include "pdf/codecs/ckl_jbig2bitstream.h"
#include "pdf/codecs/tests/jbig2_test_allocator.h"
#include "pdf/codecs/tests/jbig2_test_encoder.h"

namespace ckl_jbig2refinementproc_test {

namespace {

using jbig2_test::Bitmap;
using jbig2_test::Bytes;
using jbig2_test::RefinementParams;

Bitmap ToBitmap(const CKL_JBig2Image& image) {
  return jbig2_test::UnpackRows(image.GetData(), image.GetWidth(), image.GetHeight(),
                                image.GetStride());
}

// A reference image over packed rows whose padding bits are all set, as
// after a fill with black: no path may read them as pixels.
struct Reference {
  Reference(const Bitmap& bitmap)  // NOLINT: implicit for brevity
      : image(nullptr) {
    const int stride = CKL_JBig2Image::StrideFor(bitmap.width);
    rows = jbig2_test::PackRows(bitmap, stride);
    for (int y = 0; y < bitmap.height; ++y) {
      for (int x = bitmap.width; x < stride * 8; ++x) {
        rows[static_cast<size_t>(y) * stride + x / 8] |= 0x80 >> (x % 8);
      }
    }
    image.Wrap(bitmap.width, bitmap.height, stride, rows.data());
  }
  Bytes rows;
  CKL_JBig2Image image;
};

void Configure(CKL_JBig2RefinementProc* proc, const Bitmap& target, const CKL_JBig2Image* ref,
               const RefinementParams& params) {
  proc->GRW = target.width;
  proc->GRH = target.height;
  proc->GRTEMPLATE = params.grtemplate;
  proc->GRREFERENCE = ref;
  proc->GRREFERENCEDX = params.dx;
  proc->GRREFERENCEDY = params.dy;
  proc->TPGRON = params.tpgron;
  for (int i = 0; i < 4; ++i) proc->GRAT[i] = params.at[i];
}

struct PathCase {
  int grtemplate;
  bool tpgron;
  int width;
  int height;
  int dy;
  int dx = 0;
  int ref_width = 0;            // 0: the new image's width
  std::vector<int8_t> at = {};  // empty: nominal
};

std::string Name(const testing::TestParamInfo<PathCase>& info) {
  const PathCase& c = info.param;
  std::string dy = c.dy < 0 ? "m" + std::to_string(-c.dy) : std::to_string(c.dy);
  std::string dx = c.dx < 0 ? "m" + std::to_string(-c.dx) : std::to_string(c.dx);
  std::string at;
  for (int8_t v : c.at) at += v < 0 ? "m" + std::to_string(-v) : std::to_string(v);
  return "t" + std::to_string(c.grtemplate) + (c.tpgron ? "_tpgron" : "") + "_" +
         std::to_string(c.width) + "x" + std::to_string(c.height) + "_dy" + dy + "_dx" + dx +
         "_ref" + std::to_string(c.ref_width ? c.ref_width : c.width) +
         (at.empty() ? "" : "_at" + at);
}

class JBig2RefinementPathTest : public testing::TestWithParam<PathCase> {};

// Fast path (Decode with the nominal adaptive pixels) against the general
// path on the same stream: same image (the source), same contexts, same
// decoder state. Offsets as large as the reference, and larger, and
// references of other widths included.
TEST_P(JBig2RefinementPathTest, FastAndGeneralPathsAgree) {
  const PathCase& c = GetParam();
  RefinementParams params;
  params.grtemplate = c.grtemplate;
  params.tpgron = c.tpgron;
  params.dy = c.dy;
  params.dx = c.dx;
  for (size_t i = 0; i < c.at.size(); ++i) params.at[i] = c.at[i];
  const int ref_width = c.ref_width ? c.ref_width : c.width;
  Bitmap reference = jbig2_test::Perturb(
      jbig2_test::MakeTextLikeBitmap(ref_width, c.height, ref_width + 5 * c.height), 9, 20);
  Bitmap target(c.width, c.height);
  for (int y = 0; y < c.height; ++y) {
    for (int x = 0; x < c.width; ++x) target.Set(x, y, reference.Get(x - c.dx, y - c.dy));
  }
  target = jbig2_test::Perturb(target, c.width, 25);
  Reference ref(reference);
  const Bytes data = jbig2_test::EncodeRefinement(target, reference, params);
  const size_t contexts = CKL_JBig2RefinementProc::GetContextCount(c.grtemplate);

  jbig2_test::ArithDecoding fast(data, contexts);
  CKL_JBig2RefinementProc fast_proc(&fast.allocator);
  Configure(&fast_proc, target, &ref.image, params);
  KL_JBig2Ptr<CKL_JBig2Image> fast_image = fast_proc.Decode(&fast.decoder, fast.contexts.data());

  jbig2_test::ArithDecoding general(data, contexts);
  CKL_JBig2RefinementProc general_proc(&general.allocator);
  Configure(&general_proc, target, &ref.image, params);
  KL_JBig2Ptr<CKL_JBig2Image> general_image =
      general_proc.DecodeGeneral(&general.decoder, general.contexts.data());

  ASSERT_TRUE(fast_image && general_image);
  EXPECT_TRUE(ToBitmap(*fast_image) == target);
  EXPECT_TRUE(ToBitmap(*general_image) == target);
  EXPECT_EQ(fast_proc.GRREFERENCEDY, c.dy) << "the offset is the caller's";
  EXPECT_EQ(memcmp(fast_image->GetData(), general_image->GetData(),
                   static_cast<size_t>(fast_image->GetStride()) * c.height),
            0);
  for (size_t i = 0; i < contexts; ++i) {
    ASSERT_TRUE(fast.contexts[i].MPS == general.contexts[i].MPS &&
                fast.contexts[i].I == general.contexts[i].I)
        << "context " << i;
  }
  EXPECT_EQ(fast.Tail(), general.Tail());
}

std::vector<PathCase> PathCases() {
  std::vector<PathCase> cases;
  const int sizes[][2] = {{1, 1}, {3, 5}, {8, 4}, {9, 9}, {16, 3}, {23, 17}, {40, 12}, {71, 30}};
  for (int t = 0; t < 2; ++t) {
    for (bool tpgron : {false, true}) {
      for (const auto& size : sizes) cases.push_back({t, tpgron, size[0], size[1], 0});
      for (int dy : {-2, 1, 3}) cases.push_back({t, tpgron, 30, 8, dy});
      // As tall as the reference and beyond: every reference row is
      // outside, so all reference pixels are 0.
      cases.push_back({t, tpgron, 30, 8, 8});
      cases.push_back({t, tpgron, 30, 8, -8});
      cases.push_back({t, tpgron, 30, 8, 100000});
      for (int dx : {-9, -1, 1, 3, 8, 17, 40, -100000}) cases.push_back({t, tpgron, 30, 8, 1, dx});
      for (int ref_width : {1, 7, 25, 31, 33, 64}) {
        cases.push_back({t, tpgron, 30, 8, 0, 0, ref_width});
        cases.push_back({t, tpgron, 30, 8, -1, -2, ref_width});
      }
      if (t == 0) {
        // Moved adaptive pixels: in the row above, in the current row left
        // of the pixel, and anywhere in the reference.
        for (const std::vector<int8_t>& at :
             {std::vector<int8_t>{-2, -1, 1, 1}, std::vector<int8_t>{-3, 0, -2, 2},
              std::vector<int8_t>{-9, 0, 5, -4}}) {
          cases.push_back({t, tpgron, 30, 8, 0, 0, 0, at});
          cases.push_back({t, tpgron, 21, 8, 2, -3, 26, at});
        }
      }
    }
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(TemplatesAndOffsets, JBig2RefinementPathTest,
                         testing::ValuesIn(PathCases()), Name);

KL_JBig2Ptr<CKL_JBig2Image> Refine(jbig2_test::TestAllocator* allocator, const Bitmap& target,
                                   const Bitmap& reference, const RefinementParams& params,
                                   const CKL_JBig2Image* ref, Bytes* data_out = nullptr) {
  Bytes data = jbig2_test::EncodeRefinement(target, reference, params);
  CKL_JBig2BitStream stream(allocator, data.data(), static_cast<KL_UINT32>(data.size()));
  CKL_JBig2ArithDecoder decoder(allocator);
  decoder.Start(&stream);
  std::vector<CKL_JBig2ArithCtx> contexts(
      CKL_JBig2RefinementProc::GetContextCount(params.grtemplate));
  CKL_JBig2RefinementProc proc(allocator);
  Configure(&proc, target, ref, params);
  auto image = proc.Decode(&decoder, contexts.data());
  if (data_out) *data_out = std::move(data);
  return image;
}

TEST(JBig2RefinementProcTest, OtherGeometriesDecodeToSource) {
  struct Case {
    const char* name;
    int ref_width;
    int width;
    int dx;
    int8_t at[4];
  };
  const Case cases[] = {
      {"narrower reference", 5, 6, 0, {-1, -1, -1, -1}},
      {"horizontal offset", 20, 20, 2, {-1, -1, -1, -1}},
      {"negative offset", 20, 20, -3, {-1, -1, -1, -1}},
      {"moved adaptive pixels", 20, 20, 0, {-1, -1, -1, -2}},
      {"wider reference", 30, 21, 1, {-2, -1, 1, 1}},
  };
  for (const Case& c : cases) {
    for (int t = 0; t < 2; ++t) {
      jbig2_test::TestAllocator allocator;
      Bitmap reference = jbig2_test::MakeTextLikeBitmap(c.ref_width, 12, 3);
      Bitmap target = jbig2_test::Perturb(jbig2_test::MakeTextLikeBitmap(c.width, 12, 3), 4, 15);
      RefinementParams params;
      params.grtemplate = t;
      params.tpgron = true;
      params.dx = c.dx;
      for (int i = 0; i < 4; ++i) params.at[i] = c.at[i];
      Reference ref(reference);
      auto image = Refine(&allocator, target, reference, params, &ref.image);
      ASSERT_TRUE(image) << c.name;
      EXPECT_TRUE(ToBitmap(*image) == target) << c.name << " template " << t;
    }
  }
}

TEST(JBig2RefinementProcTest, ZeroWidthIsAnEmptyImageNotAFailure) {
  jbig2_test::TestAllocator allocator;
  Bitmap reference(4, 4);
  Reference ref(reference);
  CKL_JBig2RefinementProc proc(&allocator);
  proc.GRW = 0;
  proc.GRH = 4;
  proc.GRREFERENCE = &ref.image;
  CKL_JBig2ArithDecoder decoder(&allocator);
  auto image = proc.Decode(&decoder, nullptr);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->GetData(), nullptr);
  EXPECT_TRUE(allocator.errors.empty());
}

TEST(JBig2RefinementProcTest, TypicalPredictionCopiesUniformReferenceBlocksWithoutDecoding) {
  // Every pixel lies over an all-black 3 x 3 reference block, so with LTP
  // on no pixel is decoded: the data holds only the three SLTP decisions.
  for (int t = 0; t < 2; ++t) {
    jbig2_test::TestAllocator allocator;
    Bitmap reference(20, 7);
    for (auto& pixel : reference.pixels) pixel = 1;
    Bitmap target(10, 3);
    for (auto& pixel : target.pixels) pixel = 1;
    RefinementParams params;
    params.grtemplate = t;
    params.tpgron = true;
    params.dx = -3;
    params.dy = -2;
    Reference ref(reference);
    Bytes data;
    auto image = Refine(&allocator, target, reference, params, &ref.image, &data);
    ASSERT_TRUE(image);
    EXPECT_TRUE(ToBitmap(*image) == target);
    jbig2_test::MQEncoder sltp_only(t ? 1024 : 8192);
    for (int bit : {1, 0, 0}) sltp_only.Encode(t ? 0x0008 : 0x0010, bit);
    EXPECT_EQ(data, sltp_only.Finish());
  }
}

TEST(JBig2RefinementProcTest, MissingReferenceReadsAsWhite) {
  jbig2_test::TestAllocator allocator;
  Bitmap white(10, 10);
  Bitmap target = jbig2_test::MakeTextLikeBitmap(10, 10, 2);
  RefinementParams params;
  params.tpgron = true;
  auto image = Refine(&allocator, target, white, params, nullptr);
  ASSERT_TRUE(image);
  EXPECT_TRUE(ToBitmap(*image) == target);
}

TEST(JBig2RefinementProcTest, ImageOverTheSizeLimitFailsWithReport) {
  jbig2_test::TestAllocator allocator;
  CKL_JBig2RefinementProc proc(&allocator);
  proc.GRW = 32000;
  proc.GRH = 26214;
  CKL_JBig2ArithDecoder decoder(&allocator);
  EXPECT_FALSE(proc.Decode(&decoder, nullptr));
  ASSERT_EQ(allocator.errors.size(), 1u);
  EXPECT_EQ(allocator.errors[0],
            "Generic refinement region decoding procedure: Create Image Failed with width = "
            "32000, height = 26214\n");
}

}  // namespace

}  // namespace ckl_jbig2refinementproc_test
