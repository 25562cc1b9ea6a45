// Whole JBIG2 files and embedded streams through the decoding context and
// the module, checked against the source bitmaps and against jbig2dec.
#include "pdf/codecs/ckl_jbig2module.h"

#include <gtest/gtest.h>

#include <memory>

#include "base/kl_memory.h"
#include "base/kl_stream.h"
#include "pdf/codecs/ckl_jbig2context.h"
#include "pdf/codecs/ckl_jbig2image.h"
#include "pdf/codecs/tests/jbig2_test_allocator.h"
#include "pdf/codecs/tests/jbig2_test_encoder.h"

namespace {

using jbig2_test::Bitmap;
using jbig2_test::Bytes;
using jbig2_test::GenericParams;
using jbig2_test::MakeSegment;
using jbig2_test::RefinementParams;
using jbig2_test::Segment;

constexpr int kOr = 0;
constexpr int kReplace = 4;

struct Decoded {
  KL_INT32 code = 0;
  Bitmap page;
};

// Decodes a file through the context, as DecodeFile does.
Decoded DecodeFile(const Bytes& file, IKL_JBig2Allocator* allocator) {
  Decoded result;
  CKL_JBig2Context* context =
      CKL_JBig2Context::Create(allocator, nullptr, 0, file.data(),
                               static_cast<KL_UINT32>(file.size()), CKL_JBig2Context::kFile);
  if (!context) {
    result.code = KL_JBIG2_ERROR;
    return result;
  }
  KL_JBig2Ptr<CKL_JBig2Image> page;
  result.code = context->DecodePage(&page);
  CKL_JBig2Context::Destroy(context);
  if (result.code == KL_JBIG2_SUCCESS && page && page->GetData()) {
    result.page = jbig2_test::UnpackRows(page->GetData(), page->GetWidth(), page->GetHeight(),
                                         page->GetStride());
  }
  return result;
}

Decoded DecodeFile(const Bytes& file) {
  jbig2_test::TestAllocator allocator;
  Decoded result = DecodeFile(file, &allocator);
  EXPECT_EQ(allocator.live(), 0);
  return result;
}

// Draws a bitmap onto a page bitmap the way a region with OR or REPLACE
// combines.
void Draw(Bitmap* page, const Bitmap& region, int x0, int y0, int op) {
  for (int y = 0; y < region.height; ++y) {
    for (int x = 0; x < region.width; ++x) {
      int px = x0 + x, py = y0 + y;
      if (px < 0 || py < 0 || px >= page->width || py >= page->height) continue;
      int v = op == kReplace ? region.Get(x, y) : (page->Get(px, py) | region.Get(x, y));
      page->Set(px, py, v);
    }
  }
}

// One page, decoded by this decoder and by jbig2dec, must equal expected.
// jbig2dec_gap names a feature jbig2dec is known to handle differently;
// the comparison with it is then left out.
void CheckFile(const Bytes& file, const Bitmap& expected, const char* jbig2dec_gap = nullptr) {
  Decoded ours = DecodeFile(file);
  ASSERT_EQ(ours.code, KL_JBIG2_SUCCESS);
  EXPECT_TRUE(ours.page == expected) << "this decoder differs from the source bitmap";
  if (jbig2dec_gap || !jbig2_test::HaveJbig2dec()) return;
  std::string messages;
  std::optional<Bitmap> theirs = jbig2_test::DecodeWithJbig2dec(file, &messages);
  ASSERT_TRUE(theirs.has_value()) << messages;
  EXPECT_TRUE(*theirs == expected) << "jbig2dec differs from the source bitmap: " << messages;
}

struct GenericCase {
  const char* name;
  int gbtemplate;
  bool tpgdon;
  std::vector<int8_t> at;  // empty: nominal
  int width;
  int height;
};

class JBig2GenericFileTest : public testing::TestWithParam<GenericCase> {};

TEST_P(JBig2GenericFileTest, DecodesToSourceAndAgreesWithJbig2dec) {
  const GenericCase& c = GetParam();
  GenericParams params = jbig2_test::NominalGeneric(c.gbtemplate, c.tpgdon);
  for (size_t i = 0; i < c.at.size(); ++i) params.at[i] = c.at[i];
  Bitmap source = jbig2_test::MakeTextLikeBitmap(c.width, c.height, c.width * 31 + c.height);
  const int x = 3, y = 5;
  Bitmap page(c.width + 10, c.height + 12);
  Draw(&page, source, x, y, kOr);
  Bytes file = jbig2_test::MakeFile(
      {jbig2_test::PageInfoSegment(page.width, page.height),
       MakeSegment(1, 38, jbig2_test::GenericRegionData(source, x, y, kOr, params))});
  CheckFile(file, page);
}

INSTANTIATE_TEST_SUITE_P(
    Templates, JBig2GenericFileTest,
    testing::Values(
        GenericCase{"t0", 0, false, {}, 97, 61}, GenericCase{"t1", 1, false, {}, 64, 40},
        GenericCase{"t2", 2, false, {}, 33, 70}, GenericCase{"t3", 3, false, {}, 130, 9},
        GenericCase{"t0_tpgdon", 0, true, {}, 121, 80},
        GenericCase{"t1_tpgdon", 1, true, {}, 8, 50},
        GenericCase{"t2_tpgdon", 2, true, {}, 200, 33},
        GenericCase{"t3_tpgdon", 3, true, {}, 47, 47},
        GenericCase{"t0_moved_at", 0, false, {-3, -1, 2, -1, -2, -2, 3, -2}, 90, 44},
        GenericCase{"t0_moved_at_tpgdon", 0, true, {4, -2, -4, -1, 1, -3, -1, -3}, 65, 31},
        GenericCase{"t1_moved_at", 1, true, {-4, -2}, 70, 20},
        GenericCase{"t2_moved_at", 2, false, {-3, 0}, 41, 39},
        GenericCase{"t3_moved_at", 3, true, {5, -1}, 77, 23},
        GenericCase{"one_pixel", 0, false, {}, 1, 1}),
    [](const testing::TestParamInfo<GenericCase>& info) { return std::string(info.param.name); });

TEST(JBig2ModuleTest, MmrGenericRegionDecodesToSource) {
  Bitmap source = jbig2_test::MakeTextLikeBitmap(150, 64, 7);
  Bitmap page(160, 70);
  Draw(&page, source, 4, 2, kOr);
  Bytes file =
      jbig2_test::MakeFile({jbig2_test::PageInfoSegment(160, 70),
                            MakeSegment(1, 38, jbig2_test::MMRRegionData(source, 4, 2, kOr))});
  CheckFile(file, page);
}

struct RefinementCase {
  const char* name;
  int grtemplate;
  bool tpgron;
  std::vector<int8_t> at;  // empty: nominal
  bool refer_to_intermediate;
  int x;
  int y;
};

class JBig2RefinementFileTest : public testing::TestWithParam<RefinementCase> {};

// A generic region draws a bitmap; a refinement region then refines it into
// a perturbed copy. Without a referred-to segment the refinement replaces
// that part of the page, with the whole page as its reference; otherwise it
// refines an intermediate region's image. Scattered single pixels make every
// reference context occur, the typical-prediction one included.
TEST_P(JBig2RefinementFileTest, DecodesToSourceAndAgreesWithJbig2dec) {
  const RefinementCase& c = GetParam();
  RefinementParams params;
  params.grtemplate = c.grtemplate;
  params.tpgron = c.tpgron;
  for (size_t i = 0; i < c.at.size(); ++i) params.at[i] = c.at[i];
  Bitmap reference = jbig2_test::Perturb(jbig2_test::MakeTextLikeBitmap(83, 45, 99), 1, 25);
  Bitmap target = jbig2_test::Perturb(reference, 5, 40);
  Bitmap page(100, 60);
  std::vector<Segment> segments = {jbig2_test::PageInfoSegment(100, 60)};
  const GenericParams generic = jbig2_test::NominalGeneric(0);
  const char* gap = nullptr;
  if (c.refer_to_intermediate) {
    segments.push_back(
        MakeSegment(1, 36, jbig2_test::GenericRegionData(reference, c.x, c.y, kOr, generic)));
    segments.push_back(MakeSegment(
        2, 42, jbig2_test::RefinementRegionData(target, reference, c.x, c.y, kOr, params), {1}));
    Draw(&page, target, c.x, c.y, kOr);
    gap = "intermediate generic regions";
  } else {
    segments.push_back(
        MakeSegment(1, 38, jbig2_test::GenericRegionData(reference, c.x, c.y, kOr, generic)));
    Draw(&page, reference, c.x, c.y, kOr);
    segments.push_back(MakeSegment(
        2, 42, jbig2_test::RefinementRegionData(target, page, c.x, c.y, kReplace, params)));
    Draw(&page, target, c.x, c.y, kReplace);
  }
  // jbig2dec decodes template 1's typical-prediction bit in the context in
  // which only the reference pixel right of the current one is black; this
  // decoder uses the one under it, as for template 0, where jbig2dec agrees.
  if (c.grtemplate == 1 && c.tpgron) gap = "template 1 typical prediction";
  CheckFile(jbig2_test::MakeFile(segments), page, gap);
}

INSTANTIATE_TEST_SUITE_P(
    Templates, JBig2RefinementFileTest,
    testing::Values(RefinementCase{"t0_page", 0, false, {}, false, 0, 0},
                    RefinementCase{"t1_page", 1, false, {}, false, 0, 0},
                    RefinementCase{"t0_tpgron_page", 0, true, {}, false, 0, 0},
                    RefinementCase{"t1_tpgron_page", 1, true, {}, false, 0, 0},
                    RefinementCase{"t0_page_offset", 0, true, {}, false, 9, 7},
                    RefinementCase{"t1_page_offset", 1, false, {}, false, 13, 2},
                    RefinementCase{"t0_moved_at", 0, true, {-2, -1, 1, 1}, false, 5, 5},
                    RefinementCase{"t0_intermediate", 0, false, {}, true, 6, 3},
                    RefinementCase{"t1_tpgron_intermediate", 1, true, {}, true, 0, 10}),
    [](const testing::TestParamInfo<RefinementCase>& info) {
      return std::string(info.param.name);
    });

TEST(JBig2ModuleTest, DecodeDrawsAnEmbeddedStreamWithZeroForBlack) {
  Bitmap source = jbig2_test::MakeTextLikeBitmap(50, 20, 12);
  Bytes stream = jbig2_test::SequentialSegments(
      {jbig2_test::PageInfoSegment(50, 20),
       MakeSegment(
           1, 38,
           jbig2_test::GenericRegionData(source, 0, 0, kOr, jbig2_test::NominalGeneric(1)))});
  CKL_JBig2Module module;
  // A pitch that is not a whole number of words, with a guard byte after.
  const int pitch = 9;
  Bytes buffer(pitch * 20 + 1, 0x77);
  ASSERT_TRUE(module.Decode(50, 20, stream.data(), static_cast<KL_UINT32>(stream.size()), nullptr,
                            0, buffer.data(), pitch, nullptr));
  EXPECT_EQ(buffer.back(), 0x77);
  for (int i = 0; i < pitch * 20; ++i) buffer[i] = static_cast<KL_BYTE>(~buffer[i]);
  EXPECT_TRUE(jbig2_test::UnpackRows(buffer.data(), 50, 20, pitch) == source);
}

TEST(JBig2ModuleTest, DecodeRefusesBadArgumentsAndFailedData) {
  CKL_JBig2Module module;
  Bytes buffer(64, 0);
  const Bytes junk = {1, 2, 3};
  EXPECT_FALSE(module.Decode(100, 4, junk.data(), 3, nullptr, 0, buffer.data(), 12, nullptr))
      << "pitch below the width";
  EXPECT_FALSE(module.Decode(0, 4, junk.data(), 3, nullptr, 0, buffer.data(), 4, nullptr));
  EXPECT_FALSE(module.Decode(8, 4, junk.data(), 3, nullptr, 0, nullptr, 4, nullptr));
  EXPECT_FALSE(module.Decode(8, 4, nullptr, 0, nullptr, 0, buffer.data(), 4, nullptr))
      << "an empty stream is a failure";
}

TEST(JBig2ModuleTest, DecodeFileHandsOverThePage) {
  Bitmap source = jbig2_test::MakeTextLikeBitmap(70, 33, 13);
  Bytes file =
      jbig2_test::MakeFile({jbig2_test::PageInfoSegment(70, 33),
                            MakeSegment(1, 38,
                                        jbig2_test::GenericRegionData(
                                            source, 0, 0, kOr, jbig2_test::NominalGeneric(2)))});
  IKL_MemoryStream* stream = KL_CreateMemoryStream(file.data(), file.size(), false);
  ASSERT_TRUE(stream);
  CKL_JBig2Module module;
  KL_INT32 width = 0, height = 0, pitch = 0;
  KL_BYTE* pixels = nullptr;
  ASSERT_TRUE(module.DecodeFile(stream, &width, &height, &pitch, &pixels, nullptr));
  EXPECT_EQ(width, 70);
  EXPECT_EQ(height, 33);
  EXPECT_EQ(pitch, 12);
  EXPECT_TRUE(jbig2_test::UnpackRows(pixels, width, height, pitch) == source);
  KL_Free(pixels);

  Bytes not_jbig2 = {'%', 'P', 'D', 'F', '-', '1', '.', '4', 0, 0, 0, 0, 0};
  IKL_MemoryStream* other = KL_CreateMemoryStream(not_jbig2.data(), not_jbig2.size(), false);
  pixels = nullptr;
  EXPECT_FALSE(module.DecodeFile(other, &width, &height, &pitch, &pixels, nullptr));
  EXPECT_EQ(pixels, nullptr);
  other->Release();
  stream->Release();
}

}  // namespace
