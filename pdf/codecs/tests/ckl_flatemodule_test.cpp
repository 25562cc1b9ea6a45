#include "pdf/codecs/ckl_flatemodule.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <memory>
#include <string>

#include "base/kl_memory.h"
#include "base/tests/containers_test_allocator.h"
#include "pdf/codecs/ckl_codecmodules.h"
#include "pdf/codecs/ckl_scanlinereader.h"
#include "pdf/codecs/tests/flate_test_streams.h"

namespace ckl_flatemodule_test {

namespace {

using flate_test::Bytes;

struct Params {
  KL_INT32 predictor = 0, colors = 1, bpc = 8, columns = 1, early_change = 1;
};

struct Result {
  KL_INT32 consumed;
  Bytes out;
  bool has_buffer;
};

Result Decode(bool lzw, const Bytes& src, const Params& p, KL_UINT32 estimate = 0) {
  CKL_FlateModule module;
  KL_BYTE* dest = reinterpret_cast<KL_BYTE*>(&module);  // must be overwritten
  KL_UINT32 size = 12345;
  const KL_INT32 consumed =
      module.FlateOrLZWDecode(lzw, src.data(), static_cast<KL_UINT32>(src.size()), p.early_change,
                              p.predictor, p.colors, p.bpc, p.columns, estimate, &dest, &size);
  Result result{consumed, dest ? Bytes(dest, dest + size) : Bytes(), dest != nullptr};
  if (!dest) {
    EXPECT_EQ(size, 0u);
  }
  KL_Free(dest);
  return result;
}

Bytes Inflate(const Bytes& coded) {
  uLongf size = 64 << 20;
  Bytes out(size);
  if (uncompress(out.data(), &size, coded.data(), coded.size()) != Z_OK) return {};
  out.resize(size);
  return out;
}

struct Layout {
  int colors, bpc, columns;
  size_t RowSize() const { return (colors * bpc * columns + 7) / 8; }
  size_t PngPixel() const { return (colors * bpc + 7) / 8; }
};

// Whole-buffer decoding with every predictor value that means something, on
// both the flate and the LZW path.
TEST(FlateModuleTest, DecodesWithEveryPredictor) {
  const Layout layouts[] = {{1, 8, 31}, {3, 8, 12}, {4, 8, 7}, {3, 16, 5}, {1, 1, 50}};
  for (const Layout& l : layouts) {
    const Bytes image = flate_test::Pattern(l.RowSize() * 20, l.columns);
    for (int predictor : {1, 2, 10, 11, 12, 13, 14, 15}) {
      if (predictor == 2 && l.bpc < 8) continue;
      Bytes predicted = image;
      if (predictor == 2) {
        predicted = flate_test::TiffDifference(image, l.RowSize(), l.colors * l.bpc / 8, l.bpc);
      } else if (predictor >= 10) {
        // Whatever the value says, each row's own tag counts.
        predicted = flate_test::PngFilter(image, l.RowSize(), l.PngPixel(), {0, 1, 2, 3, 4, 4});
      }
      const Params params{predictor, l.colors, l.bpc, l.columns};
      for (bool lzw : {false, true}) {
        const Bytes coded = lzw ? flate_test::Lzw(predicted) : flate_test::Zlib(predicted);
        const Result result = Decode(lzw, coded, params);
        EXPECT_EQ(result.out, image) << "predictor " << predictor << " lzw " << lzw << " "
                                     << l.colors << "x" << l.bpc << "x" << l.columns;
        EXPECT_EQ(result.consumed, static_cast<KL_INT32>(coded.size()));
      }
    }
  }
}

TEST(FlateModuleTest, LzwEarlyChangeFollowsTheParameter) {
  const Bytes data = flate_test::Pattern(40000, 9);
  flate_test::LzwOptions options;
  options.early_change = false;
  Params params;
  params.early_change = 0;
  EXPECT_EQ(Decode(true, flate_test::Lzw(data, options), params).out, data);
  options.early_change = true;
  params.early_change = 7;  // any non-zero value means early change
  EXPECT_EQ(Decode(true, flate_test::Lzw(data, options), params).out, data);
}

TEST(FlateModuleTest, RefusalsLeaveNoBuffer) {
  const Bytes zlib_data = flate_test::Zlib(flate_test::Pattern(1000, 10));
  const struct {
    const char* name;
    bool lzw;
    Bytes src;
    Params params;
  } cases[] = {
      {"LZW starting with a table code", true, {0x81, 0x00}, {}},  // code 258
      {"LZW that yields nothing", true, flate_test::Lzw({}), {}},
      {"LZW without data", true, {}, {}},
      {"negative Colors", false, zlib_data, {12, -1, 8, 10}},
      {"huge row", false, zlib_data, {15, 3, 16, 100000000}},
      {"huge TIFF row", true, flate_test::Lzw({1, 2, 3}), {2, 3, 16, 100000000}},
  };
  for (const auto& c : cases) {
    const Result result = Decode(c.lzw, c.src, c.params);
    EXPECT_EQ(result.consumed, -1) << c.name;
    EXPECT_FALSE(result.has_buffer) << c.name;
  }
  // Parameters that ask for no predictor are not checked.
  const Result unchecked = Decode(false, zlib_data, {1, -1, -1, -1});
  EXPECT_EQ(unchecked.out, flate_test::Pattern(1000, 10));
}

TEST(FlateModuleTest, EmptyOrBrokenFlateStillGivesABuffer) {
  const Result empty = Decode(false, {}, {});
  EXPECT_EQ(empty.consumed, 0);
  EXPECT_TRUE(empty.has_buffer);
  EXPECT_TRUE(empty.out.empty());
  const Result broken = Decode(false, {'x', 'y', 'z'}, {12, 1, 8, 4});
  EXPECT_TRUE(broken.has_buffer);
  EXPECT_TRUE(broken.out.empty());
}

TEST(FlateModuleTest, EncodeRoundTripsIncompressibleData) {
  CKL_FlateModule module;
  for (size_t size : {0, 1, 7, 100, 65536, 300001}) {
    const Bytes data = flate_test::Noise(size, static_cast<uint32_t>(size));
    KL_BYTE* dest = nullptr;
    KL_UINT32 dest_size = 0;
    ASSERT_TRUE(module.Encode(data.data(), static_cast<KL_UINT32>(size), &dest, &dest_size))
        << size;
    EXPECT_EQ(Inflate(Bytes(dest, dest + dest_size)), data) << size;
    KL_Free(dest);
  }
}

TEST(FlateModuleTest, EncodeReportsMemoryFailure) {
  const Bytes data = flate_test::Pattern(5000, 11);
  CKL_FlateModule module;
  ScopedTestAllocator allocator;
  allocator.FailAll(true);
  KL_BYTE* dest = nullptr;
  KL_UINT32 dest_size = 7;
  EXPECT_FALSE(module.Encode(data.data(), static_cast<KL_UINT32>(data.size()), &dest, &dest_size));
  EXPECT_EQ(dest, nullptr);
  EXPECT_EQ(dest_size, 0u);
}

TEST(FlateModuleTest, DecodeFailsCleanlyWhenMemoryRunsOut) {
  const Bytes image = flate_test::Pattern(30 * 200, 12);
  const Bytes png = flate_test::PngFilter(image, 30, 3, {4});
  const struct {
    bool lzw;
    Bytes coded;
  } cases[] = {{false, flate_test::Zlib(png)}, {true, flate_test::Lzw(png)}};
  for (const auto& c : cases) {
    bool succeeded = false;
    for (int n = 0; n < 40 && !succeeded; ++n) {
      ScopedTestAllocator allocator;
      allocator.FailAfter(n);
      const Result result = Decode(c.lzw, c.coded, {15, 3, 8, 10});
      if (result.consumed >= 0) {
        EXPECT_EQ(result.out, image);
        succeeded = true;
      } else {
        EXPECT_FALSE(result.has_buffer);
      }
      EXPECT_EQ(allocator.live(), 0);
    }
    EXPECT_TRUE(succeeded) << "lzw " << c.lzw;
  }
}

TEST(FlateModuleTest, TheCodecSetHoldsAFlateModule) {
  CKL_CodecModules* modules = CKL_CodecModules::New();
  ASSERT_TRUE(modules);
  EXPECT_TRUE(modules->GetFlateModule());
  CKL_CodecModules::Delete(modules);
}

// --- Scanline decoding -----------------------------------------------------

struct Image {
  int width, height, components, bpc;
  size_t Pitch() const { return (static_cast<size_t>(width) * components * bpc + 7) / 8; }
};

std::unique_ptr<CKL_ScanlineReader> NewDecoder(const Bytes& src, const Image& im,
                                               const Params& p = {}) {
  CKL_FlateModule module;
  return module.CreateDecoder(src.data(), static_cast<KL_UINT32>(src.size()), im.width, im.height,
                              im.components, im.bpc, p.predictor, p.colors, p.bpc, p.columns);
}

Bytes ReadRows(CKL_ScanlineReader& reader, int first, int count) {
  Bytes out;
  for (int r = first; r < first + count; ++r) {
    const KL_BYTE* row = reader.Line(r);
    if (!row) {
      ADD_FAILURE() << "no row " << r;
      return out;
    }
    out.insert(out.end(), row, row + reader.Pitch());
  }
  return out;
}

TEST(FlateScanlineDecoderTest, RowsMatchTheImageWithEveryPredictorLayout) {
  const struct {
    const char* name;
    Image image;
    Params params;  // predictor over the image bytes as one stream of rows
  } cases[] = {
      {"plain", {33, 9, 3, 8}, {}},
      {"1-bit rows", {77, 5, 1, 1}, {}},
      {"PNG rows as wide as the image", {33, 9, 3, 8}, {15, 3, 8, 33}},
      {"TIFF rows as wide as the image", {20, 6, 3, 16}, {2, 3, 16, 20}},
      {"PNG rows narrower than the image", {25, 8, 1, 8}, {12, 1, 8, 7}},
      {"PNG rows wider than the image", {6, 12, 2, 8}, {11, 2, 8, 15}},
      {"TIFF rows narrower than the image", {40, 7, 3, 8}, {2, 3, 8, 9}},
  };
  for (const auto& c : cases) {
    const size_t pitch = c.image.Pitch();
    const Bytes image = flate_test::Pattern(pitch * c.image.height, c.image.width);
    const size_t row_size = (c.params.colors * c.params.bpc * c.params.columns + 7) / 8;
    Bytes predicted = image;
    if (c.params.predictor >= 10) {
      // Predictor rows run over the image bytes regardless of image rows;
      // the last one is padded to a whole row.
      Bytes padded = image;
      padded.resize((image.size() + row_size - 1) / row_size * row_size, 0);
      predicted = flate_test::PngFilter(padded, row_size, (c.params.colors * c.params.bpc + 7) / 8,
                                        {1, 2, 3, 4, 0});
    } else if (c.params.predictor == 2) {
      predicted = flate_test::TiffDifference(image, row_size, c.params.colors * c.params.bpc / 8,
                                             c.params.bpc);
    }
    const Bytes coded = flate_test::Zlib(predicted);
    std::unique_ptr<CKL_ScanlineReader> reader = NewDecoder(coded, c.image, c.params);
    ASSERT_TRUE(reader) << c.name;
    EXPECT_EQ(reader->Pitch(), static_cast<KL_INT32>(pitch)) << c.name;
    EXPECT_EQ(reader->Width(), c.image.width);
    EXPECT_EQ(reader->Height(), c.image.height);
    EXPECT_EQ(reader->Components(), c.image.components);
    EXPECT_EQ(reader->BitsPerComponent(), c.image.bpc);
    EXPECT_EQ(reader->SourceBytesUsed(), 0);
    EXPECT_EQ(ReadRows(*reader, 0, c.image.height), image) << c.name;
    // Going back rewinds: the predictor state starts afresh.
    EXPECT_EQ(ReadRows(*reader, 1, 2), Bytes(image.begin() + pitch, image.begin() + 3 * pitch))
        << c.name;
  }
}

TEST(FlateScanlineDecoderTest, SourceBytesUsedFollowsTheStream) {
  const Image im{64, 50, 1, 8};
  const Bytes image = flate_test::Noise(im.Pitch() * im.height, 13);
  const Bytes coded = flate_test::Zlib(image);
  std::unique_ptr<CKL_ScanlineReader> reader = NewDecoder(coded, im);
  ASSERT_TRUE(reader);
  ASSERT_TRUE(reader->Line(10));
  const KL_INT32 part = reader->SourceBytesUsed();
  EXPECT_GT(part, 0);
  EXPECT_LT(part, static_cast<KL_INT32>(coded.size()));
  ASSERT_TRUE(reader->Line(im.height - 1));
  EXPECT_LE(reader->SourceBytesUsed(), static_cast<KL_INT32>(coded.size()));
  EXPECT_GT(reader->SourceBytesUsed(), part);
}

TEST(FlateScanlineDecoderTest, RowsPastTheDataRepeatTheLastBytes) {
  const Image im{16, 10, 1, 8};
  const Bytes image = flate_test::Pattern(16 * 3, 14);  // only three rows of data
  const Bytes coded = flate_test::Zlib(image);
  std::unique_ptr<CKL_ScanlineReader> reader = NewDecoder(coded, im);
  ASSERT_TRUE(reader);
  EXPECT_EQ(ReadRows(*reader, 0, 3), image);
  const Bytes last(image.end() - 16, image.end());
  for (int r = 3; r < im.height; ++r) EXPECT_EQ(ReadRows(*reader, r, 1), last) << r;

  // Garbage gives rows nonetheless: the zeroed start state.
  const Bytes noise = flate_test::Noise(40, 15);
  std::unique_ptr<CKL_ScanlineReader> garbage = NewDecoder(noise, im);
  ASSERT_TRUE(garbage);
  EXPECT_EQ(ReadRows(*garbage, 0, 2), Bytes(32, 0));
}

TEST(FlateScanlineDecoderTest, RefusesSizesAndPredictorsItCannotServe) {
  const Bytes coded = flate_test::Zlib(Bytes(100, 1));
  const struct {
    const char* name;
    Image image;
    Params params;
  } cases[] = {
      {"no width", {0, 5, 1, 8}, {}},
      {"negative height", {5, -1, 1, 8}, {}},
      {"no components", {5, 5, 0, 8}, {}},
      {"row beyond one block", {0x7FFFFFFF, 1, 4, 16}, {}},
      {"negative Colors", {5, 5, 1, 8}, {12, -3, 8, 5}},
      {"empty predictor row", {5, 5, 1, 8}, {12, 0, 8, 5}},
      {"huge predictor row", {5, 5, 1, 8}, {15, 3, 16, 100000000}},
  };
  for (const auto& c : cases) EXPECT_FALSE(NewDecoder(coded, c.image, c.params)) << c.name;
  // Predictor values that name no predictor leave the parameters unchecked.
  EXPECT_TRUE(NewDecoder(coded, {5, 5, 1, 8}, {1, -3, 8, 5}));
}

}  // namespace

namespace {

// Damaged streams: flipped bits, cut ends and overwritten runs of valid flate
// and LZW data, through every path. Results are not checked: the decoders
// must stay inside their buffers (run under the sanitizers) and terminate.
TEST(FlateModuleHostileInputTest, MutatedStreamsAreSafeOnEveryPath) {
  const Bytes image = flate_test::Pattern(24 * 40, 16);  // 40 rows of 8 RGB pixels
  const Bytes png = flate_test::PngFilter(image, 24, 3, {0, 1, 2, 3, 4});
  const Bytes tiff = flate_test::TiffDifference(image, 24, 3, 8);
  const struct {
    bool lzw;
    Bytes coded;
    Params params;
  } seeds[] = {
      {false, flate_test::Zlib(png), {15, 3, 8, 8}},
      {false, flate_test::Zlib(tiff), {2, 3, 8, 8}},
      {true, flate_test::Lzw(png), {12, 3, 8, 8}},
      {true, flate_test::Lzw(tiff, {false, true, true, 0}), {2, 3, 8, 8, 0}},
  };
  uint32_t state = 12345;
  auto next = [&state] {
    state = state * 1103515245u + 12345u;
    return state >> 8;
  };
  for (const auto& seed : seeds) {
    for (int round = 0; round < 300; ++round) {
      Bytes data = seed.coded;
      switch (round % 3) {
        case 0:
          for (int k = 0; k < 1 + round % 4; ++k) data[next() % data.size()] ^= 1 << (next() % 8);
          break;
        case 1:
          data.resize(next() % data.size());
          break;
        default: {
          const size_t at = next() % data.size();
          for (size_t k = at; k < data.size() && k < at + 6; ++k) data[k] = next() & 0xFF;
          break;
        }
      }
      Decode(seed.lzw, data, seed.params);
      if (seed.lzw) continue;
      // Image rows of another width than the predictor rows.
      std::unique_ptr<CKL_ScanlineReader> reader =
          NewDecoder(data, {5 + round % 7, 40, 3, 8}, seed.params);
      ASSERT_TRUE(reader);
      for (int r = 0; r < 40; ++r) reader->Line(r);
    }
  }
}

}  // namespace

}  // namespace ckl_flatemodule_test
