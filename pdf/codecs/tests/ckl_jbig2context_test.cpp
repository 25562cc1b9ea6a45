// The decoding context: organisations, segment headers, page set-up and the
// checks on sizes and positions taken from the data.
#include "pdf/codecs/ckl_jbig2context.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "pdf/codecs/tests/jbig2_test_allocator.h"
#include "pdf/codecs/tests/jbig2_test_encoder.h"

namespace ckl_jbig2context_test {

namespace {

using jbig2_test::Bitmap;
using jbig2_test::Bytes;
using jbig2_test::MakeSegment;
using jbig2_test::Segment;
using jbig2_test::TestAllocator;

constexpr int kOr = 0;

struct Result {
  KL_INT32 code = 0;
  bool has_page = false;
  Bitmap page;
  std::vector<std::string> errors;
  std::vector<std::string> warnings;
};

Result Decode(const Bytes& data, KL_INT32 organisation, TestAllocator* allocator,
              const Bytes* globals = nullptr) {
  Result result;
  CKL_JBig2Context* context =
      CKL_JBig2Context::Create(allocator, globals ? globals->data() : nullptr,
                               globals ? static_cast<KL_UINT32>(globals->size()) : 0, data.data(),
                               static_cast<KL_UINT32>(data.size()), organisation);
  if (!context) {
    result.code = KL_JBIG2_ERROR;
    return result;
  }
  KL_JBig2Ptr<CKL_JBig2Image> page;
  result.code = context->DecodePage(&page);
  CKL_JBig2Context::Destroy(context);
  if (page && page->GetData()) {
    result.has_page = true;
    result.page = jbig2_test::UnpackRows(page->GetData(), page->GetWidth(), page->GetHeight(),
                                         page->GetStride());
  }
  page.reset();
  result.errors = allocator->errors;
  result.warnings = allocator->warnings;
  return result;
}

Result Decode(const Bytes& data, KL_INT32 organisation = CKL_JBig2Context::kEmbedded,
              const Bytes* globals = nullptr) {
  TestAllocator allocator;
  Result result = Decode(data, organisation, &allocator, globals);
  EXPECT_EQ(allocator.live(), 0) << "blocks leaked";
  return result;
}

Segment GenericAt(uint32_t number, uint8_t type, const Bitmap& bitmap, uint32_t x, uint32_t y) {
  return MakeSegment(
      number, type,
      jbig2_test::GenericRegionData(bitmap, x, y, kOr, jbig2_test::NominalGeneric(0)));
}

bool Contains(const std::vector<std::string>& texts, const std::string& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

TEST(JBig2ContextTest, EmptyStreamIsEndOfFile) { EXPECT_EQ(Decode({}).code, KL_JBIG2_END_OF_FILE); }

TEST(JBig2ContextTest, StreamOfTenBytesOrFewerReadsNoSegment) {
  EXPECT_EQ(Decode(Bytes(10, 0xFF)).code, KL_JBIG2_SUCCESS);
}

TEST(JBig2ContextTest, SegmentHeaderFaults) {
  struct Case {
    const char* name;
    Bytes header;
    KL_INT32 code;
    const char* error;
  };
  const Case cases[] = {
      {"65 referred-to segments",
       {0, 0, 0, 100, 48, 0xE0, 0, 0, 65, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
       KL_JBIG2_LIMIT_EXCEEDED,
       "Too many referred segments."},
      {"refers to itself",
       {0, 0, 0, 5, 48, 0x20, 5, 1, 0, 0, 0, 0, 0, 0},
       KL_JBIG2_TOO_SHORT,
       "The referred segment number is greater than this segment number."},
      {"retention bytes missing",
       {0, 0, 0, 100, 48, 0xE0, 0, 0, 20, 0, 0, 0, 0},
       KL_JBIG2_TOO_SHORT,
       "header too short."},
      {"data length missing",
       {0, 0, 0, 1, 48 | 0x40, 0, 0, 0, 0, 1, 0, 0, 0},
       KL_JBIG2_TOO_SHORT,
       "header too short."},
  };
  for (const Case& c : cases) {
    Result result = Decode(c.header);
    EXPECT_EQ(result.code, c.code) << c.name;
    EXPECT_TRUE(Contains(result.errors, c.error)) << c.name;
  }
}

TEST(JBig2ContextTest, UnknownSegmentTypesArePassedOver) {
  Bitmap bitmap = jbig2_test::MakeTextLikeBitmap(20, 10, 1);
  std::vector<Segment> segments = {jbig2_test::PageInfoSegment(20, 10)};
  uint32_t number = 1;
  for (uint8_t type : {1, 2, 3, 5, 63, 62, 52})
    segments.push_back(MakeSegment(number++, type, {1, 2, 3}));
  segments.push_back(GenericAt(number, 38, bitmap, 0, 0));
  Result result = Decode(jbig2_test::SequentialSegments(segments));
  ASSERT_EQ(result.code, KL_JBIG2_SUCCESS);
  EXPECT_TRUE(result.page == bitmap);
}

TEST(JBig2ContextTest, RegionBeforePageInformationIsASyntaxError) {
  Bitmap bitmap(8, 8);
  Result result = Decode(jbig2_test::SequentialSegments({GenericAt(1, 38, bitmap, 0, 0)}));
  EXPECT_EQ(result.code, KL_JBIG2_ERROR);
  EXPECT_TRUE(Contains(result.errors, "segment syntax error."));
}

TEST(JBig2ContextTest, GenericRegionHeaderFaults) {
  Bytes negative = jbig2_test::RegionInfo(0x80000000u, 4, 0, 0, 0);
  negative.push_back(0);
  Bytes short_at = jbig2_test::RegionInfo(4, 4, 0, 0, 0);
  short_at.insert(short_at.end(), {0, 3, 0xFF, 0xFD});
  struct Case {
    Bytes data;
    KL_INT32 code;
    const char* error;
  };
  const Case cases[] = {
      {negative, KL_JBIG2_WRONG_DATA, "generic region segment : wrong data."},
      {short_at, KL_JBIG2_TOO_SHORT, "generic region segment : data header too short."},
  };
  for (const Case& c : cases) {
    Result result = Decode(jbig2_test::SequentialSegments(
        {jbig2_test::PageInfoSegment(8, 8), MakeSegment(1, 38, c.data)}));
    EXPECT_EQ(result.code, c.code);
    EXPECT_TRUE(Contains(result.errors, c.error));
  }
}

TEST(JBig2ContextTest, UnknownPageHeightStartsAStripedPage) {
  Bitmap bitmap = jbig2_test::MakeTextLikeBitmap(16, 40, 3);
  Segment page = jbig2_test::PageInfoSegment(16, 0xFFFFFFFF, 0, false, 24);
  Result result = Decode(jbig2_test::SequentialSegments({page, GenericAt(1, 38, bitmap, 0, 0)}));
  ASSERT_EQ(result.code, KL_JBIG2_SUCCESS);
  EXPECT_TRUE(Contains(result.warnings, "page height = 0xffffffff buf stripe field is 0"));
  EXPECT_TRUE(result.page == bitmap) << "the page grew from 24 to 40 rows";
}

TEST(JBig2ContextTest, StripedPageGrowsToTheRegionBottom) {
  Bitmap bitmap = jbig2_test::MakeTextLikeBitmap(30, 50, 4);
  Segment page = jbig2_test::PageInfoSegment(30, 64, 1, true, 64);
  Segment region = MakeSegment(
      1, 38,
      jbig2_test::GenericRegionData(bitmap, 0, 100, /*REPLACE*/ 4, jbig2_test::NominalGeneric(0)));
  Result result = Decode(jbig2_test::SequentialSegments({page, region}));
  ASSERT_EQ(result.code, KL_JBIG2_SUCCESS);
  ASSERT_EQ(result.page.height, 150);
  for (int y = 0; y < 100; ++y) {
    for (int x = 0; x < 30; ++x) ASSERT_EQ(result.page.Get(x, y), 1) << "default pixel";
  }
  for (int y = 0; y < 50; ++y) {
    for (int x = 0; x < 30; ++x) ASSERT_EQ(result.page.Get(x, 100 + y), bitmap.Get(x, y));
  }
}

// A region far below a striped page must not grow it past the image size
// limit, nor wrap stride x height.
TEST(JBig2ContextTest, StripedPageGrowthIsLimited) {
  Bitmap bitmap(8, 4);
  struct Case {
    uint32_t width;
    uint32_t y;
  };
  const Case cases[] = {{8, 0x7FFFFFF0}, {8, 0x6400000}, {4000 * 8, 26211}};
  for (const Case& c : cases) {
    Segment page = jbig2_test::PageInfoSegment(c.width, 8, 0, true, 8);
    Result result =
        Decode(jbig2_test::SequentialSegments({page, GenericAt(1, 38, bitmap, 0, c.y)}));
    EXPECT_EQ(result.code, KL_JBIG2_LIMIT_EXCEEDED) << c.y;
  }
}

TEST(JBig2ContextTest, PageOverTheSizeLimitFails) {
  Result result =
      Decode(jbig2_test::SequentialSegments({jbig2_test::PageInfoSegment(32000, 26214)}));
  EXPECT_EQ(result.code, KL_JBIG2_LIMIT_EXCEEDED);
  EXPECT_FALSE(result.has_page);
}

// A data length near 2^32 must not wrap the position back into data that
// was already read (here onto the segment's own header, for ever).
TEST(JBig2ContextTest, HugeDataLengthEndsTheStream) {
  Bitmap bitmap = jbig2_test::MakeTextLikeBitmap(16, 16, 5);
  Segment extension = MakeSegment(2, 62, {});
  Bytes data = jbig2_test::SequentialSegments(
      {jbig2_test::PageInfoSegment(16, 16), GenericAt(1, 38, bitmap, 0, 0), extension});
  const size_t header = jbig2_test::SegmentHeader(extension).size();
  const uint32_t wrap = static_cast<uint32_t>(0x100000000ull - header);
  for (int i = 0; i < 4; ++i)
    data[data.size() - 4 + i] = static_cast<uint8_t>(wrap >> (24 - 8 * i));
  data.insert(data.end(), 16, 0);
  Result result = Decode(data);
  ASSERT_EQ(result.code, KL_JBIG2_SUCCESS);
  EXPECT_TRUE(result.page == bitmap);
}

TEST(JBig2ContextTest, UnknownLengthGenericRegionSkipsItsRowCount) {
  Bitmap bitmap = jbig2_test::MakeTextLikeBitmap(24, 12, 6);
  Segment region = GenericAt(1, 38, bitmap, 0, 0);
  region.unknown_length = true;
  region.data.insert(region.data.end(), {0, 0, 0, 12});
  Bitmap second = jbig2_test::MakeTextLikeBitmap(8, 8, 7);
  Bytes file = jbig2_test::MakeFile(
      {jbig2_test::PageInfoSegment(24, 20), region, GenericAt(2, 38, second, 0, 12)});
  Result result = Decode(file, CKL_JBig2Context::kFile);
  ASSERT_EQ(result.code, KL_JBIG2_SUCCESS);
  Bitmap expected(24, 20);
  for (int y = 0; y < 12; ++y) {
    for (int x = 0; x < 24; ++x) expected.Set(x, y, bitmap.Get(x, y));
  }
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) expected.Set(x, 12 + y, second.Get(x, y));
  }
  EXPECT_TRUE(result.page == expected);
}

TEST(JBig2ContextTest, FileHeaderFaults) {
  Bytes wrong = {0x97, 0x4A, 0x42, 0x32, 0x0D, 0x0A, 0x1A, 0x0B, 1};
  Result result = Decode(wrong, CKL_JBig2Context::kFile);
  EXPECT_EQ(result.code, KL_JBIG2_NOT_JBIG2);
  EXPECT_TRUE(Contains(result.errors, "not jbig2 file"));
  result = Decode({0x97, 0x4A, 0x42}, CKL_JBig2Context::kFile);
  EXPECT_EQ(result.code, KL_JBIG2_TOO_SHORT);
  EXPECT_TRUE(Contains(result.errors, "file header too short."));
  result =
      Decode({0x97, 0x4A, 0x42, 0x32, 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0}, CKL_JBig2Context::kFile);
  EXPECT_EQ(result.code, KL_JBIG2_TOO_SHORT);
  EXPECT_EQ(Decode({1, 2, 3}, 7).code, KL_JBIG2_UNKNOWN_ORGANISATION);
}

// Random-access files list every header first. A segment whose handler
// does not read all its data (an unknown type here) must not shift where
// the next segment's data is read from.
TEST(JBig2ContextTest, RandomAccessFileReadsEachSegmentAtItsDataStart) {
  Bitmap bitmap = jbig2_test::MakeTextLikeBitmap(40, 20, 8);
  Bytes file =
      jbig2_test::MakeFile({jbig2_test::PageInfoSegment(40, 20), MakeSegment(1, 1, {9, 9, 9, 9, 9}),
                            GenericAt(2, 38, bitmap, 0, 0)},
                           /*random_access=*/true);
  Result result = Decode(file, CKL_JBig2Context::kFile);
  ASSERT_EQ(result.code, KL_JBIG2_SUCCESS);
  EXPECT_TRUE(result.page == bitmap);
}

TEST(JBig2ContextTest, RefinementReferenceFaults) {
  Bitmap bitmap = jbig2_test::MakeTextLikeBitmap(10, 10, 9);
  jbig2_test::RefinementParams params;
  Bytes refinement = jbig2_test::RefinementRegionData(bitmap, bitmap, 0, 0, kOr, params);
  struct Case {
    const char* name;
    std::vector<Segment> segments;
    bool random_access;
    const char* error;
  };
  const Case cases[] = {
      {"missing segment",
       {jbig2_test::PageInfoSegment(10, 10), MakeSegment(3, 42, refinement, {2})},
       false,
       "generic refinement region segment : can't find refered to segments"},
      {"no intermediate region",
       {jbig2_test::PageInfoSegment(10, 10), MakeSegment(3, 42, refinement, {0})},
       false,
       "generic refinement region segment : can't find refered to intermediate region"},
      // In a random-access file the referred-to region's header is known
      // before its data is decoded: without a result it contributes
      // nothing.
      {"referred region not decoded yet",
       {jbig2_test::PageInfoSegment(10, 10), MakeSegment(3, 42, refinement, {2}),
        GenericAt(2, 36, bitmap, 0, 0)},
       true,
       "generic refinement region segment : can't find refered to intermediate region"},
  };
  for (const Case& c : cases) {
    Result result =
        Decode(jbig2_test::MakeFile(c.segments, c.random_access), CKL_JBig2Context::kFile);
    EXPECT_EQ(result.code, KL_JBIG2_ERROR) << c.name;
    EXPECT_TRUE(Contains(result.errors, c.error)) << c.name;
  }
}

TEST(JBig2ContextTest, GlobalsAreDecodedFirstAndTheirFailureStopsThePage) {
  Bitmap bitmap = jbig2_test::MakeTextLikeBitmap(12, 12, 10);
  Bytes page = jbig2_test::SequentialSegments(
      {jbig2_test::PageInfoSegment(12, 12), GenericAt(1, 38, bitmap, 0, 0)});
  Bytes good_globals = jbig2_test::SequentialSegments({MakeSegment(0, 62, {1, 2, 3, 4})});
  Result result = Decode(page, CKL_JBig2Context::kEmbedded, &good_globals);
  ASSERT_EQ(result.code, KL_JBIG2_SUCCESS);
  EXPECT_TRUE(result.page == bitmap);

  Bytes bad_globals = jbig2_test::SequentialSegments({GenericAt(0, 38, bitmap, 0, 0)});
  result = Decode(page, CKL_JBig2Context::kEmbedded, &bad_globals);
  EXPECT_EQ(result.code, KL_JBIG2_ERROR);
  EXPECT_FALSE(result.has_page);
}

// Every allocation of a decoding, refused in turn, must end that decoding
// with a failure code and leave nothing allocated.
TEST(JBig2ContextTest, EachFailedAllocationFailsTheDecodingCleanly) {
  Bitmap bitmap = jbig2_test::MakeTextLikeBitmap(40, 30, 11);
  Bitmap refined = jbig2_test::Perturb(bitmap, 2, 30);
  jbig2_test::RefinementParams params;
  Bytes file = jbig2_test::MakeFile({
      jbig2_test::PageInfoSegment(48, 0xFFFFFFFF, 0, true, 16),
      GenericAt(1, 36, bitmap, 0, 0),
      MakeSegment(2, 42, jbig2_test::RefinementRegionData(refined, bitmap, 0, 0, kOr, params), {1}),
      MakeSegment(3, 38, jbig2_test::MMRRegionData(bitmap, 8, 30, kOr)),
  });
  TestAllocator counting;
  ASSERT_EQ(Decode(file, CKL_JBig2Context::kFile, &counting).code, KL_JBIG2_SUCCESS);
  ASSERT_GT(counting.requests(), 10);
  for (long n = 1; n <= counting.requests(); ++n) {
    TestAllocator failing(n);
    Result result = Decode(file, CKL_JBig2Context::kFile, &failing);
    EXPECT_NE(result.code, KL_JBIG2_SUCCESS) << "allocation " << n;
    EXPECT_FALSE(result.has_page) << "allocation " << n;
    EXPECT_EQ(failing.live(), 0) << "allocation " << n;
  }
}

Bytes U16(uint16_t v) { return {static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)}; }
Bytes U32(uint32_t v) {
  return {static_cast<uint8_t>(v >> 24), static_cast<uint8_t>(v >> 16),
          static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)};
}
Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

// Data headers that the dictionary, text, halftone and tables handlers
// refuse before decoding anything.
TEST(JBig2ContextTest, HandlerHeaderFaults) {
  const Bitmap glyph = jbig2_test::MakeTextLikeBitmap(6, 6, 1);
  jbig2_test::NewSymbol symbol;
  symbol.bitmap = glyph;
  const Bytes dict = jbig2_test::SymbolDictData({}, {}, {symbol}, {true});
  const Bytes patterns = jbig2_test::PatternDictData({glyph, glyph}, false, 0);
  const Bytes region = jbig2_test::RegionInfo(10, 10, 0, 0, 0);
  // A Huffman text region header: flags (SBHUFF), Huffman flags, count.
  auto text_huffman = [&](uint16_t huffman_flags) {
    return Cat({region, U16(1 | (1 << 4)), U16(huffman_flags), U32(1)});
  };
  const Bytes halftone = Cat({region, {0}, U32(2), U32(2), U32(0), U32(0), U16(1024), U16(0)});
  struct Case {
    const char* name;
    std::vector<Segment> segments;
    KL_INT32 code;
    const char* error;
  };
  const Case cases[] = {
      {"65536 new symbols",
       {MakeSegment(1, 0, Cat({U16(1), U32(1), U32(65536)}))},
       KL_JBIG2_LIMIT_EXCEEDED,
       "symbol dictionary segment : too many export/new symbols."},
      {"65536 exported symbols",
       {MakeSegment(1, 0, Cat({U16(1), U32(65536), U32(1)}))},
       KL_JBIG2_LIMIT_EXCEEDED,
       "symbol dictionary segment : too many export/new symbols."},
      {"dictionary header cut",
       {MakeSegment(1, 0, Cat({U16(0), {3, 0xFF}}))},
       KL_JBIG2_TOO_SHORT,
       "symbol dictionary segment : data header too short."},
      {"SDHUFFDH 2",
       {MakeSegment(1, 0, Cat({U16(1 | (2 << 2)), U32(1), U32(1)}))},
       KL_JBIG2_ERROR,
       "symbol dictionary segment : SDHUFFDH=2 or SDHUFFDW=2 is not permitted."},
      {"SDHUFFBMSIZE without a table",
       {MakeSegment(1, 0, Cat({U16(1 | (1 << 6)), U32(1), U32(1)}))},
       KL_JBIG2_ERROR,
       "symbol dictionary segment : SDHUFFBMSIZE can't find user supplied table."},
      {"dictionary refers to a missing segment",
       {MakeSegment(5, 0, dict, {4})},
       KL_JBIG2_ERROR,
       "symbol dictionary segment : can't find refered to segments"},
      {"text region before the page",
       {MakeSegment(1, 4, Cat({region, U16(0), U32(0)}))},
       KL_JBIG2_ERROR,
       "segment syntax error."},
      {"SBHUFFRDX 2",
       {jbig2_test::PageInfoSegment(10, 10), MakeSegment(1, 0, dict),
        MakeSegment(2, 6, Cat({text_huffman(2 << 10), Bytes(18, 0x11)}), {1})},
       KL_JBIG2_ERROR,
       "text region segment : SBHUFFFS=2 or SBHUFFRDW=2 or SBHUFFRDH=2 or SBHUFFRDX=2 or "
       "SBHUFFRDY=2 is not permitted"},
      // FS and DT both ask for a user table; the one tables segment serves
      // FS, so DT finds none.
      {"second user table missing",
       {jbig2_test::PageInfoSegment(10, 10), MakeSegment(1, 0, dict),
        MakeSegment(2, 53, Cat({{0x02}, U32(0), U32(1), {0x40, 0x00}})),
        MakeSegment(3, 6, Cat({text_huffman(3 | (3 << 4)), Bytes(18, 0x11)}), {1, 2})},
       KL_JBIG2_ERROR,
       "text region segment : SBHUFFDT can't find user supplied table"},
      // Run code 32 (repeat the previous length) as the very first code.
      {"symbol ID table starting with a repeat",
       {jbig2_test::PageInfoSegment(10, 10), MakeSegment(1, 0, dict),
        MakeSegment(2, 6, Cat({text_huffman(0), Bytes(16, 0), {0x10, 0x00, 0x00}}), {1})},
       KL_JBIG2_ERROR,
       "text region segment: symbol ID huffman table decode failure!"},
      {"GRAYMAX 65536",
       {MakeSegment(1, 16, Cat({{0, 4, 4}, U32(65536)}))},
       KL_JBIG2_LIMIT_EXCEEDED,
       "pattern dictionary segment : too max gray max."},
      {"halftone referring to a generic region",
       {jbig2_test::PageInfoSegment(10, 10), GenericAt(1, 36, glyph, 0, 0),
        MakeSegment(2, 22, halftone, {1})},
       KL_JBIG2_ERROR,
       "halftone region segment : refered to segment is not pattern dict"},
      {"halftone referring to two dictionaries",
       {jbig2_test::PageInfoSegment(10, 10), MakeSegment(1, 16, patterns),
        MakeSegment(2, 16, patterns), MakeSegment(3, 22, halftone, {1, 2})},
       KL_JBIG2_ERROR,
       "halftone region segment : refered to segment count not equals 1"},
      {"halftone header cut",
       {jbig2_test::PageInfoSegment(10, 10), MakeSegment(1, 16, patterns),
        MakeSegment(2, 22, Cat({region, {0}, U32(2)}), {1})},
       KL_JBIG2_TOO_SHORT,
       "halftone region segment : data header too short."},
  };
  for (const Case& c : cases) {
    Result result = Decode(jbig2_test::SequentialSegments(c.segments));
    EXPECT_EQ(result.code, c.code) << c.name;
    EXPECT_TRUE(Contains(result.errors, c.error)) << c.name;
  }
}

TEST(JBig2ContextTest, InvalidTableSegmentFails) {
  // HTHIGH far above HTLOW and no data for the lines.
  Result result = Decode(
      jbig2_test::SequentialSegments({MakeSegment(1, 53, Cat({{0x02}, U32(0), U32(100000)}))}));
  EXPECT_EQ(result.code, KL_JBIG2_ERROR);
}

// Every allocation of a decoding with dictionaries, text, refinement and
// halftones, refused in turn, must fail the decoding and leak nothing.
TEST(JBig2ContextTest, EachFailedAllocationFailsDictionaryDecodingCleanly) {
  std::vector<Bitmap> glyphs;
  std::vector<jbig2_test::NewSymbol> symbols;
  for (int i = 0; i < 3; ++i) {
    glyphs.push_back(jbig2_test::MakeTextLikeBitmap(5 + i, 7, 30 + i));
    jbig2_test::NewSymbol symbol;
    symbol.bitmap = glyphs.back();
    symbols.push_back(symbol);
  }
  jbig2_test::TextParams text;
  text.width = 30;
  text.height = 12;
  text.refine = true;
  std::vector<jbig2_test::TextInstance> instances(3);
  for (int i = 0; i < 3; ++i) {
    instances[i].id = i;
    instances[i].s = 1 + 8 * i;
    instances[i].t = 2;
  }
  instances[1].refine = true;
  instances[1].refined = jbig2_test::Perturb(glyphs[1], 4, 6);
  const std::vector<Bitmap> patterns = {Bitmap(4, 4), glyphs[0], glyphs[1]};
  jbig2_test::HalftoneParams halftone;
  halftone.grid_width = 5;
  halftone.grid_height = 4;
  halftone.hrx = 1024;
  std::vector<uint32_t> grays(20);
  for (int i = 0; i < 20; ++i) grays[i] = i % 3;
  std::vector<Bitmap> sized_patterns;
  for (const Bitmap& p : patterns) {
    Bitmap q(4, 4);
    for (int y = 0; y < 4; ++y) {
      for (int x = 0; x < 4; ++x) q.Set(x, y, p.Get(x, y));
    }
    sized_patterns.push_back(q);
  }
  Bytes file = jbig2_test::MakeFile({
      jbig2_test::PageInfoSegment(40, 40),
      MakeSegment(1, 0, jbig2_test::SymbolDictData({}, {}, symbols, {true, true, true})),
      MakeSegment(2, 6, jbig2_test::TextRegionData(0, 0, 0, text, glyphs, instances), {1}),
      MakeSegment(3, 16, jbig2_test::PatternDictData(sized_patterns, false, 1)),
      MakeSegment(4, 22,
                  jbig2_test::HalftoneRegionData(20, 16, 0, 20, 0, halftone, sized_patterns, grays),
                  {3}),
  });
  TestAllocator counting;
  ASSERT_EQ(Decode(file, CKL_JBig2Context::kFile, &counting).code, KL_JBIG2_SUCCESS);
  for (long n = 1; n <= counting.requests(); ++n) {
    TestAllocator failing(n);
    Result result = Decode(file, CKL_JBig2Context::kFile, &failing);
    EXPECT_NE(result.code, KL_JBIG2_SUCCESS) << "allocation " << n;
    EXPECT_EQ(failing.live(), 0) << "allocation " << n;
  }
}

}  // namespace

}  // namespace ckl_jbig2context_test
