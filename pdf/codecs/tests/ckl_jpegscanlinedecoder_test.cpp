#include "pdf/codecs/ckl_jpegscanlinedecoder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <optional>

#include "pdf/codecs/ckl_jpegmodule.h"
#include "pdf/codecs/tests/bilevel_tiff.h"
#include "pdf/codecs/tests/jpeg_test_images.h"

namespace ckl_jpegscanlinedecoder_test {

namespace {

using jpeg_test::Bytes;
using jpeg_test::Pixels;

constexpr int kWidth = 67;  // not a multiple of any MCU size
constexpr int kHeight = 45;

bool HaveTools() { return bilevel_tiff::HaveTool("convert") && bilevel_tiff::HaveTool("djpeg"); }

std::unique_ptr<CKL_ScanlineReader> Decoder(const Bytes& jpeg, int components = 0,
                                            KL_BOOL color_transform = 1) {
  CKL_JpegModule module;
  return module.CreateDecoder(jpeg.data(), static_cast<KL_UINT32>(jpeg.size()), 0, 0, components,
                              color_transform);
}

// Every row of the decoder at its current output size, packed.
std::optional<Pixels> DecodeAll(CKL_ScanlineReader* decoder) {
  Pixels p{decoder->Width(), decoder->Height(), decoder->Components(), {}};
  const size_t row_size = static_cast<size_t>(p.width) * p.components;
  for (int y = 0; y < p.height; ++y) {
    const KL_BYTE* row = decoder->Line(y);
    if (!row) return std::nullopt;
    p.data.insert(p.data.end(), row, row + row_size);
  }
  return p;
}

// djpeg writes CMYK data as RGB, taking C, M, Y times K / 255: the inverted
// (Adobe) values the library hands out make that a plain multiplication.
Pixels AsDjpegWritesCmyk(const Pixels& cmyk) {
  Pixels rgb{cmyk.width, cmyk.height, 3, {}};
  for (size_t i = 0; i < cmyk.data.size(); i += 4) {
    const double k = cmyk.data[i + 3];
    for (int c = 0; c < 3; ++c) {
      rgb.data.push_back(static_cast<uint8_t>(cmyk.data[i + c] * k / 255.0 + 0.5));
    }
  }
  return rgb;
}

void ExpectSameAsDjpeg(const Pixels& ours, const Pixels& reference, const std::string& what) {
  ASSERT_EQ(ours.width, reference.width) << what;
  ASSERT_EQ(ours.height, reference.height) << what;
  const Pixels compared = ours.components == 4 ? AsDjpegWritesCmyk(ours) : ours;
  ASSERT_EQ(compared.components, reference.components) << what;
  EXPECT_TRUE(compared.data == reference.data) << what;
}

const struct {
  const char* name;
  const char* convert_args;
  int components;
} kKinds[] = {
    {"Baseline", "-interlace none -quality 85", 3},
    {"Progressive", "-interlace plane -quality 85", 3},
    {"NoChromaSubsampling", "-interlace none -sampling-factor 1x1 -quality 95", 3},
    {"Gray", "-colorspace Gray -interlace none", 1},
    {"GrayProgressive", "-colorspace Gray -interlace plane", 1},
    {"AdobeCmyk", "-colorspace CMYK -interlace none", 4},
    {"AdobeCmykProgressive", "-colorspace CMYK -interlace plane", 4},
};

TEST(JpegScanlineDecoderTest, MatchesDjpegAtEveryScale) {
  if (!HaveTools()) GTEST_SKIP() << "convert or djpeg not installed";
  bilevel_tiff::ScopedTempDir dir;
  const Pixels picture = jpeg_test::MakePicture(kWidth, kHeight, 7);
  for (const auto& kind : kKinds) {
    const Bytes jpeg = jpeg_test::ConvertToJpeg(dir.path(), picture, kind.convert_args);
    ASSERT_FALSE(jpeg.empty()) << kind.name;
    for (int scale : {1, 2, 4, 8}) {
      const std::string what = std::string(kind.name) + " at 1/" + std::to_string(scale);
      std::unique_ptr<CKL_ScanlineReader> decoder = Decoder(jpeg, kind.components);
      ASSERT_TRUE(decoder) << what;
      EXPECT_EQ(decoder->Components(), kind.components) << what;
      EXPECT_EQ(decoder->BitsPerComponent(), 8) << what;
      decoder->SetOutputSize(kWidth / scale, kHeight / scale);
      std::optional<Pixels> ours = DecodeAll(decoder.get());
      std::optional<Pixels> reference = jpeg_test::Djpeg(dir.path(), jpeg, scale);
      ASSERT_TRUE(ours) << what;
      ASSERT_TRUE(reference) << what;
      ExpectSameAsDjpeg(*ours, *reference, what);
    }
  }
}

TEST(JpegScanlineDecoderTest, PicksTheLargestFactorNotBelowTheRequest) {
  if (!HaveTools()) GTEST_SKIP() << "convert or djpeg not installed";
  bilevel_tiff::ScopedTempDir dir;
  const Bytes jpeg =
      jpeg_test::ConvertToJpeg(dir.path(), jpeg_test::MakePicture(kWidth, kHeight, 3), "");
  const struct {
    int width, height;
    int expected_width, expected_height;
  } kRequests[] = {
      {kWidth, kHeight, 67, 45},
      {kWidth * 2, kHeight * 2, 67, 45},
      {kWidth / 5, kHeight / 5, 17, 12},    // 1/5 decodes at 1/4
      {kWidth / 9, kHeight / 9, 9, 6},      // 1/9 at 1/8
      {-kWidth / 2, -kHeight / 2, 34, 23},  // signs are ignored
      {kWidth / 3, kHeight, 67, 45},        // the less reduced side decides
      {0, 0, 9, 6},
  };
  for (const auto& r : kRequests) {
    std::unique_ptr<CKL_ScanlineReader> decoder = Decoder(jpeg);
    ASSERT_TRUE(decoder);
    decoder->SetOutputSize(r.width, r.height);
    EXPECT_EQ(decoder->Width(), r.expected_width) << r.width << "x" << r.height;
    EXPECT_EQ(decoder->Height(), r.expected_height) << r.width << "x" << r.height;
    EXPECT_EQ(decoder->Pitch(), (r.expected_width * 3 + 3) / 4 * 4);
  }
}

TEST(JpegScanlineDecoderTest, ChangingTheFactorStartsOver) {
  if (!HaveTools()) GTEST_SKIP() << "convert or djpeg not installed";
  bilevel_tiff::ScopedTempDir dir;
  const Bytes jpeg =
      jpeg_test::ConvertToJpeg(dir.path(), jpeg_test::MakePicture(kWidth, kHeight, 5), "");
  std::optional<Pixels> full = jpeg_test::Djpeg(dir.path(), jpeg, 1);
  std::optional<Pixels> quarter = jpeg_test::Djpeg(dir.path(), jpeg, 4);
  ASSERT_TRUE(full && quarter);
  std::unique_ptr<CKL_ScanlineReader> decoder = Decoder(jpeg);
  ASSERT_TRUE(decoder);
  decoder->SetOutputSize(kWidth / 4, kHeight / 4);
  const KL_BYTE* row = decoder->Line(5);
  ASSERT_TRUE(row);
  EXPECT_EQ(0, std::memcmp(row, quarter->Row(5), static_cast<size_t>(quarter->width) * 3));
  decoder->SetOutputSize(kWidth, kHeight);
  row = decoder->Line(6);
  ASSERT_TRUE(row);
  EXPECT_EQ(0, std::memcmp(row, full->Row(6), static_cast<size_t>(kWidth) * 3));
  row = decoder->Line(2);  // backwards: decodes again from the top
  ASSERT_TRUE(row);
  EXPECT_EQ(0, std::memcmp(row, full->Row(2), static_cast<size_t>(kWidth) * 3));
}

size_t MiddleOfFirstScan(const Bytes& jpeg) {
  size_t start = 0;
  for (size_t i = 2; i + 3 < jpeg.size(); ++i) {
    if (jpeg[i] != 0xFF) continue;
    const uint8_t code = jpeg[i + 1];
    if (!start && code == 0xDA) {
      start = i + 2 + (jpeg[i + 2] << 8 | jpeg[i + 3]);
      i = start - 1;
    } else if (start && code != 0 && (code < 0xD0 || code > 0xD7)) {
      return (start + i) / 2;
    }
  }
  return jpeg.size() / 2;
}

// The data may be a stream's own buffer: a missing end-of-image marker is
// supplied by the decoder, never written into the data.
TEST(JpegScanlineDecoderTest, TruncatedDataDecodesLikeDjpegWithoutTouchingTheInput) {
  if (!HaveTools()) GTEST_SKIP() << "convert or djpeg not installed";
  bilevel_tiff::ScopedTempDir dir;
  const Pixels picture = jpeg_test::MakePicture(kWidth, kHeight, 11);
  for (const char* args : {"-interlace none", "-interlace plane"}) {
    const Bytes whole = jpeg_test::ConvertToJpeg(dir.path(), picture, args);
    ASSERT_FALSE(whole.empty());
    // Without the end-of-image marker, and in the middle of the first scan's
    // coded data.
    for (size_t keep : {whole.size() - 2, MiddleOfFirstScan(whole)}) {
      const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(keep));
      Bytes data = cut;
      std::unique_ptr<CKL_ScanlineReader> decoder = Decoder(data);
      ASSERT_TRUE(decoder) << args << " " << keep;
      std::optional<Pixels> ours = DecodeAll(decoder.get());
      std::optional<Pixels> reference = jpeg_test::Djpeg(dir.path(), cut, 1);
      ASSERT_TRUE(ours) << args << " " << keep;
      ASSERT_TRUE(reference) << args << " " << keep;
      ExpectSameAsDjpeg(*ours, *reference, std::string(args) + " cut to " + std::to_string(keep));
      EXPECT_TRUE(data == cut) << "input changed: " << args << " " << keep;
    }
  }
}

TEST(JpegScanlineDecoderTest, SkipsBytesBeforeTheStartOfImage) {
  if (!HaveTools()) GTEST_SKIP() << "convert or djpeg not installed";
  bilevel_tiff::ScopedTempDir dir;
  const Bytes jpeg =
      jpeg_test::ConvertToJpeg(dir.path(), jpeg_test::MakePicture(kWidth, kHeight, 2), "");
  std::optional<Pixels> reference = jpeg_test::Djpeg(dir.path(), jpeg, 1);
  ASSERT_TRUE(reference);
  Bytes data = {'j', 'u', 'n', 'k', 0xFF, 0x00, 0xFF};
  const size_t junk = data.size();
  data.insert(data.end(), jpeg.begin(), jpeg.end());
  std::unique_ptr<CKL_ScanlineReader> decoder = Decoder(data);
  ASSERT_TRUE(decoder);
  std::optional<Pixels> ours = DecodeAll(decoder.get());
  ASSERT_TRUE(ours);
  ExpectSameAsDjpeg(*ours, *reference, "after junk");
  // Counted from the start of the caller's data, junk included; only the
  // end-of-image marker may be left unread after the last row.
  EXPECT_GE(decoder->SourceBytesUsed(), static_cast<KL_INT32>(junk + jpeg.size() - 2));
  EXPECT_LE(decoder->SourceBytesUsed(), static_cast<KL_INT32>(data.size()));
}

TEST(JpegScanlineDecoderTest, ColorTransformZeroHandsOutTheCodedComponents) {
  if (!HaveTools()) GTEST_SKIP() << "convert or djpeg not installed";
  bilevel_tiff::ScopedTempDir dir;
  const Bytes jfif = jpeg_test::ConvertToJpeg(
      dir.path(), jpeg_test::MakePicture(kWidth, kHeight, 9), "-sampling-factor 1x1 -quality 95");
  std::optional<Pixels> rgb = jpeg_test::Djpeg(dir.path(), jfif, 1);
  ASSERT_TRUE(rgb);

  // Without an Adobe marker the YCbCr values come out as coded: converted
  // with the JFIF equations they match the library's RGB up to rounding.
  std::unique_ptr<CKL_ScanlineReader> decoder = Decoder(jfif, 3, 0);
  ASSERT_TRUE(decoder);
  EXPECT_EQ(decoder->ColorsTransformed(), 0);
  std::optional<Pixels> ycc = DecodeAll(decoder.get());
  ASSERT_TRUE(ycc);
  EXPECT_FALSE(ycc->data == rgb->data);
  int worst = 0;
  for (size_t i = 0; i < ycc->data.size(); i += 3) {
    const double y = ycc->data[i], cb = ycc->data[i + 1] - 128.0, cr = ycc->data[i + 2] - 128.0;
    const double converted[3] = {y + 1.402 * cr, y - 0.344136 * cb - 0.714136 * cr, y + 1.772 * cb};
    for (int c = 0; c < 3; ++c) {
      const int value = static_cast<int>(std::lround(std::clamp(converted[c], 0.0, 255.0)));
      worst = std::max(worst, std::abs(value - rgb->data[i + c]));
    }
  }
  EXPECT_LE(worst, 1);

  // An Adobe marker (transform 1: YCbCr) makes the library convert anyway.
  const Bytes adobe =
      jpeg_test::InsertMarker(jfif, 0xEE, {'A', 'd', 'o', 'b', 'e', 0, 100, 0, 0, 0, 0, 1});
  decoder = Decoder(adobe, 3, 0);
  ASSERT_TRUE(decoder);
  std::optional<Pixels> converted = DecodeAll(decoder.get());
  ASSERT_TRUE(converted);
  EXPECT_TRUE(converted->data == rgb->data);
}

TEST(JpegScanlineDecoderTest, RefusesImagesSmallerThanTheDictionarySays) {
  if (!HaveTools()) GTEST_SKIP() << "convert not installed";
  bilevel_tiff::ScopedTempDir dir;
  const Pixels picture = jpeg_test::MakePicture(kWidth, kHeight, 4);
  const Bytes rgb = jpeg_test::ConvertToJpeg(dir.path(), picture, "");
  const Bytes gray = jpeg_test::ConvertToJpeg(dir.path(), picture, "-colorspace Gray");
  CKL_JpegModule module;
  const struct {
    const Bytes* jpeg;
    int width, components;
    bool made;
  } kCases[] = {
      {&rgb, kWidth, 3, true},  {&rgb, kWidth + 1, 3, false}, {&rgb, kWidth, 4, false},
      {&gray, kWidth, 1, true}, {&gray, kWidth, 3, false},    {&rgb, 1, 1, true},
  };
  for (const auto& c : kCases) {
    std::unique_ptr<CKL_ScanlineReader> decoder = module.CreateDecoder(
        c.jpeg->data(), static_cast<KL_UINT32>(c.jpeg->size()), c.width, kHeight, c.components, 1);
    EXPECT_EQ(decoder != nullptr, c.made) << c.width << " " << c.components;
  }
  EXPECT_FALSE(module.CreateDecoder(nullptr, 100, 1, 1, 1, 1));
  const Bytes not_jpeg = {'%', 'P', 'D', 'F'};
  EXPECT_FALSE(module.CreateDecoder(not_jpeg.data(), 4, 1, 1, 1, 1));
}

// Starting a damaged progressive image fails the same way every time: the
// decoder must not buffer the whole image again for each row asked for.
TEST(JpegScanlineDecoderTest, DamagedProgressiveDataIsNotReadAgainForEveryRow) {
  if (!HaveTools()) GTEST_SKIP() << "convert or djpeg not installed";
  bilevel_tiff::ScopedTempDir dir;
  Bytes jpeg = jpeg_test::ConvertToJpeg(dir.path(), jpeg_test::MakePicture(kWidth, kHeight, 12),
                                        "-interlace plane");
  ASSERT_FALSE(jpeg.empty());
  // A tall image (65000 rows) whose first Huffman table after the first scan
  // is bogus (its code counts add up to more than 256).
  bool tall = false, after_scan = false;
  size_t bogus = 0;
  KL_BYTE original = 0;
  for (size_t i = 2; i + 5 < jpeg.size() && !bogus; ++i) {
    if (jpeg[i] != 0xFF) continue;
    if (jpeg[i + 1] == 0xC2) {
      jpeg[i + 5] = 0xFD;
      jpeg[i + 6] = 0xE8;
      tall = true;
    } else if (jpeg[i + 1] == 0xDA) {
      after_scan = true;
    } else if (jpeg[i + 1] == 0xC4 && after_scan) {
      bogus = i + 5;
      original = jpeg[bogus];
      jpeg[bogus] = 0xFF;
    }
  }
  ASSERT_TRUE(tall && bogus);
  std::unique_ptr<CKL_ScanlineReader> decoder = Decoder(jpeg);
  ASSERT_TRUE(decoder);
  ASSERT_EQ(decoder->Height(), 65000);
  decoder->DropCache();
  ASSERT_FALSE(decoder->Line(0));
  // The decoder reads the caller's buffer in place. With the table mended
  // behind its back, a decoder that tried again would now start and hand
  // out rows; one that keeps its first outcome gives none, and costs
  // nothing per row.
  jpeg[bogus] = original;
  ASSERT_TRUE(Decoder(jpeg)->Line(0));
  for (int y = 0; y < decoder->Height(); ++y) {
    ASSERT_FALSE(decoder->Line(y)) << y;
  }
}

// The library's own resynchronisation steps over a damaged restart marker;
// declining it would leave every later row without data.
TEST(JpegScanlineDecoderTest, RecoversFromADamagedRestartMarker) {
  if (!HaveTools() || !bilevel_tiff::HaveTool("cjpeg")) {
    GTEST_SKIP() << "convert, cjpeg or djpeg not installed";
  }
  bilevel_tiff::ScopedTempDir dir;
  ASSERT_TRUE(
      jpeg_test::WritePnm(dir.path() + "/p.ppm", jpeg_test::MakePicture(kWidth, kHeight, 6)));
  ASSERT_TRUE(bilevel_tiff::Run("cjpeg -restart 1 -outfile " + dir.path() + "/r.jpg " + dir.path() +
                                "/p.ppm"));
  Bytes jpeg = jpeg_test::ReadFile(dir.path() + "/r.jpg");
  // Turn the second restart marker (RST1) into RST5.
  int seen = 0;
  for (size_t i = 0; i + 1 < jpeg.size(); ++i) {
    if (jpeg[i] == 0xFF && jpeg[i + 1] >= 0xD0 && jpeg[i + 1] <= 0xD7 && ++seen == 2) {
      jpeg[i + 1] = 0xD5;
      break;
    }
  }
  ASSERT_EQ(seen, 2);
  std::optional<Pixels> reference = jpeg_test::Djpeg(dir.path(), jpeg, 1);
  ASSERT_TRUE(reference);
  std::unique_ptr<CKL_ScanlineReader> decoder = Decoder(jpeg);
  ASSERT_TRUE(decoder);
  std::optional<Pixels> ours = DecodeAll(decoder.get());
  ASSERT_TRUE(ours);
  ExpectSameAsDjpeg(*ours, *reference, "damaged RST");
}

}  // namespace

namespace jpeg_limit_test {

// jpeg with the frame header (SOF0/SOF2) declaring width x height.
Bytes WithDeclaredSize(Bytes jpeg, int width, int height) {
  for (size_t i = 2; i + 8 < jpeg.size(); ++i) {
    if (jpeg[i] == 0xFF && (jpeg[i + 1] == 0xC0 || jpeg[i + 1] == 0xC2)) {
      jpeg[i + 5] = static_cast<KL_BYTE>(height >> 8);
      jpeg[i + 6] = static_cast<KL_BYTE>(height);
      jpeg[i + 7] = static_cast<KL_BYTE>(width >> 8);
      jpeg[i + 8] = static_cast<KL_BYTE>(width);
      return jpeg;
    }
  }
  return {};
}

// The incremental context's answer to the header: 0 read, 1 error.
KL_INT32 ContextHeader(const Bytes& jpeg) {
  CKL_JpegModule module;
  KL_JpegContext* context = module.Start();
  if (!context) return -1;
  module.Input(context, jpeg.data(), static_cast<KL_UINT32>(jpeg.size()));
  KL_INT32 width = 0, height = 0, components = 0;
  const KL_INT32 result = module.ReadHeader(context, &width, &height, &components, nullptr);
  module.Finish(context);
  return result;
}

}  // namespace jpeg_limit_test

// A few hundred bytes may declare an image of gigabytes. Images beyond the
// decoded-size limit are refused once the header is read, and the library's
// own buffers are capped, so a progressive image within the limit whose
// coefficient buffers would take twice its size fails to start instead of
// allocating them.
TEST(JpegScanlineDecoderTest, DeclaredSizesBeyondTheLimitsAreRefused) {
  if (!HaveTools()) GTEST_SKIP() << "convert or djpeg not installed";
  bilevel_tiff::ScopedTempDir dir;
  const Bytes colour =
      jpeg_test::ConvertToJpeg(dir.path(), jpeg_test::MakePicture(16, 16, 3), "-interlace plane");
  const Bytes gray = jpeg_test::ConvertToJpeg(dir.path(), jpeg_test::MakePicture(16, 16, 3),
                                              "-colorspace gray -interlace plane");
  ASSERT_FALSE(colour.empty());
  ASSERT_FALSE(gray.empty());
  EXPECT_LT(colour.size(), 1000u);

  // 65500 x 65500 x 3 samples: far beyond the limit.
  const Bytes huge = jpeg_limit_test::WithDeclaredSize(colour, 65500, 65500);
  ASSERT_FALSE(huge.empty());
  EXPECT_FALSE(Decoder(huge));
  EXPECT_EQ(jpeg_limit_test::ContextHeader(huge), 1);
  // The same image at its own size is fine.
  EXPECT_EQ(jpeg_limit_test::ContextHeader(colour), 0);
  ASSERT_TRUE(Decoder(colour));
  EXPECT_TRUE(Decoder(colour)->Line(0));

  // 30000 x 30000 gray samples fit the limit (900 MB), but its coefficient
  // buffers (two bytes a sample) do not fit the library's cap.
  const Bytes large = jpeg_limit_test::WithDeclaredSize(gray, 30000, 30000);
  ASSERT_FALSE(large.empty());
  std::unique_ptr<CKL_ScanlineReader> decoder = Decoder(large);
  ASSERT_TRUE(decoder);
  EXPECT_EQ(decoder->Height(), 30000);
  EXPECT_FALSE(decoder->Line(0));
}

}  // namespace ckl_jpegscanlinedecoder_test
