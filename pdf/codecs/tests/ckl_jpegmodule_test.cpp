#include "pdf/codecs/ckl_jpegmodule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pdf/codecs/ckl_imageattributes.h"
#include "pdf/codecs/ckl_scanlinereader.h"
#include "pdf/codecs/tests/bilevel_tiff.h"
#include "pdf/codecs/tests/jpeg_test_images.h"
#include "pdf/graphics/ckl_bitmap.h"

namespace ckl_jpegmodule_test {

namespace {

using jpeg_test::Bytes;
using jpeg_test::Pixels;

constexpr int kApp1 = 0xE1, kApp2 = 0xE2, kApp3 = 0xE3;

bool HaveTools() { return bilevel_tiff::HaveTool("convert") && bilevel_tiff::HaveTool("djpeg"); }

Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

struct Encoded {
  bool ok = false;
  Bytes data;
};

Encoded Encode(const CKL_DIBSource& bitmap, int quality = 75, const Bytes* icc = nullptr,
               const CKL_ImageAttributes* attrs = nullptr) {
  CKL_JpegModule module;
  KL_BYTE* out = nullptr;
  KL_UINT32 size = 0;
  Encoded result;
  result.ok = module.Encode(&bitmap, &out, &size, quality, icc ? icc->data() : nullptr,
                            icc ? static_cast<KL_UINT32>(icc->size()) : 0, attrs) != 0;
  if (out) result.data.assign(out, out + size);
  KL_Free(out);
  return result;
}

// A bitmap of the given format holding the test picture: gray levels, or
// the picture's colours in the format's byte order (CMYK as 255 minus the
// colour, black 0).
std::unique_ptr<CKL_Bitmap> MakeBitmap(KL_INT32 format, int width = 45, int height = 29) {
  auto bitmap = std::make_unique<CKL_Bitmap>();
  if (!bitmap->Create(width, height, format)) return nullptr;
  const Pixels picture = jpeg_test::MakePicture(width, height, 21);
  const int bytes = bitmap->GetBPP() / 8;
  for (int y = 0; y < height; ++y) {
    KL_BYTE* row = bitmap->GetBuffer() + static_cast<size_t>(y) * bitmap->GetPitch();
    for (int x = 0; x < width; ++x) {
      const uint8_t* rgb = picture.Row(y) + x * 3;
      KL_BYTE* px = row + x * bytes;
      if (bytes == 1) {
        px[0] = static_cast<KL_BYTE>((rgb[0] * 30 + rgb[1] * 59 + rgb[2] * 11) / 100);
      } else if (bitmap->IsCmyk()) {
        px[0] = static_cast<KL_BYTE>(255 - rgb[0]);
        px[1] = static_cast<KL_BYTE>(255 - rgb[1]);
        px[2] = static_cast<KL_BYTE>(255 - rgb[2]);
        px[3] = 0;
      } else {
        px[0] = rgb[2];
        px[1] = rgb[1];
        px[2] = rgb[0];
        if (bytes == 4) px[3] = 0x5A;
      }
    }
  }
  return bitmap;
}

// Rows of our own decoder, packed.
std::optional<Pixels> DecodeAll(const Bytes& jpeg) {
  CKL_JpegModule module;
  std::unique_ptr<CKL_ScanlineReader> decoder =
      module.CreateDecoder(jpeg.data(), static_cast<KL_UINT32>(jpeg.size()), 0, 0, 0, 1);
  if (!decoder) return std::nullopt;
  Pixels p{decoder->Width(), decoder->Height(), decoder->Components(), {}};
  for (int y = 0; y < p.height; ++y) {
    const KL_BYTE* row = decoder->Line(y);
    if (!row) return std::nullopt;
    p.data.insert(p.data.end(), row, row + static_cast<size_t>(p.width) * p.components);
  }
  return p;
}

struct Info {
  bool ok = false;
  KL_INT32 width = 0, height = 0, components = 0, bits = 0;
  KL_BOOL transform = -1;
  std::optional<Bytes> icc;  // nothing: no profile
};

Info LoadInfo(const Bytes& jpeg, CKL_ImageAttributes* attrs = nullptr) {
  CKL_JpegModule module;
  Info info;
  KL_BYTE* icc = nullptr;
  KL_UINT32 icc_size = 0;
  info.ok =
      module.LoadInfo(jpeg.data(), static_cast<KL_UINT32>(jpeg.size()), &info.width, &info.height,
                      &info.components, &info.bits, &info.transform, &icc, &icc_size, attrs) != 0;
  if (icc) info.icc = Bytes(icc, icc + icc_size);
  KL_Free(icc);
  return info;
}

// A small JPEG from our own encoder, for the marker tests.
const Bytes& PlainJpeg() {
  static const Bytes jpeg = [] {
    std::unique_ptr<CKL_Bitmap> bitmap = MakeBitmap(KL_DIB_8bppRgb, 16, 8);
    return Encode(*bitmap).data;
  }();
  return jpeg;
}

Bytes IccChunk(int seq, int count, const std::string& data) {
  return Concat({Text(std::string("ICC_PROFILE", 12)),
                 {static_cast<uint8_t>(seq)},
                 {static_cast<uint8_t>(count)},
                 Text(data)});
}

Bytes AuthorMarker(const std::string& author, const std::string& time) {
  return Concat({{static_cast<uint8_t>(author.size())}, Text(author), {20}, Text(time)});
}

std::vector<jpeg_test::Marker> MarkersOf(const Bytes& jpeg, int code) {
  std::vector<jpeg_test::Marker> all = jpeg_test::HeaderMarkers(jpeg), found;
  std::copy_if(all.begin(), all.end(), std::back_inserter(found),
               [code](const jpeg_test::Marker& m) { return m.code == code; });
  return found;
}

TEST(JpegLoadInfoTest, ReadsTheHeader) {
  if (!HaveTools()) GTEST_SKIP() << "convert or djpeg not installed";
  bilevel_tiff::ScopedTempDir dir;
  const Pixels picture = jpeg_test::MakePicture(37, 23, 1);
  const struct {
    const char* args;
    KL_INT32 components;
    KL_BOOL transform;
  } kCases[] = {
      {"", 3, 1},
      {"-interlace plane", 3, 1},
      {"-colorspace Gray", 1, 0},
      {"-colorspace CMYK", 4, 1},  // YCCK
  };
  for (const auto& c : kCases) {
    const Bytes jpeg = jpeg_test::ConvertToJpeg(dir.path(), picture, c.args);
    const Info info = LoadInfo(jpeg);
    ASSERT_TRUE(info.ok) << c.args;
    EXPECT_EQ(info.width, 37) << c.args;
    EXPECT_EQ(info.height, 23) << c.args;
    EXPECT_EQ(info.components, c.components) << c.args;
    EXPECT_EQ(info.bits, 8) << c.args;
    EXPECT_EQ(info.transform, c.transform) << c.args;
    EXPECT_FALSE(info.icc) << c.args;
  }

  const Bytes jpeg =
      jpeg_test::ConvertToJpeg(dir.path(), picture, "-density 150x120 -units PixelsPerInch");
  CKL_ImageAttributes attrs;
  ASSERT_TRUE(LoadInfo(Concat({Text("junk"), jpeg}), &attrs).ok);
  EXPECT_EQ(attrs.x_resolution, 150);
  EXPECT_EQ(attrs.y_resolution, 120);
  EXPECT_EQ(attrs.resolution_unit, 1);

  EXPECT_FALSE(LoadInfo(Bytes(jpeg.begin(), jpeg.begin() + 100)).ok);
  EXPECT_FALSE(LoadInfo(Text("no image here")).ok);
}

TEST(JpegLoadInfoTest, JoinsIccChunksOnlyWhenTheSetIsComplete) {
  const struct {
    const char* name;
    std::vector<Bytes> chunks;  // in file order
    std::optional<std::string> profile;
  } kCases[] = {
      {"none", {}, std::nullopt},
      {"one", {IccChunk(1, 1, "abc")}, "abc"},
      {"out of order", {IccChunk(2, 3, "B"), IccChunk(3, 3, "C"), IccChunk(1, 3, "A")}, "ABC"},
      {"second missing", {IccChunk(1, 3, "A"), IccChunk(3, 3, "C")}, std::nullopt},
      {"repeated", {IccChunk(1, 2, "A"), IccChunk(1, 2, "A")}, std::nullopt},
      {"number 0", {IccChunk(0, 1, "A")}, std::nullopt},
      {"number above count", {IccChunk(1, 2, "A"), IccChunk(3, 2, "C")}, std::nullopt},
      {"counts differ", {IccChunk(1, 2, "A"), IccChunk(2, 3, "B")}, std::nullopt},
      {"too short to count", {Text(std::string("ICC_PROFILE", 12) + "\x01")}, std::nullopt},
  };
  for (const auto& c : kCases) {
    Bytes jpeg = PlainJpeg();
    // Inserting after SOI reverses the order: insert the last chunk first.
    for (auto it = c.chunks.rbegin(); it != c.chunks.rend(); ++it) {
      jpeg = jpeg_test::InsertMarker(jpeg, kApp2, *it);
    }
    const Info info = LoadInfo(jpeg);
    ASSERT_TRUE(info.ok) << c.name;
    ASSERT_EQ(info.icc.has_value(), c.profile.has_value()) << c.name;
    if (c.profile) {
      EXPECT_EQ(*info.icc, Text(*c.profile)) << c.name;
    }
  }
}

TEST(JpegLoadInfoTest, AuthorAndTimeFromWellFormedApp3Markers) {
  const std::string time = "2024:05:06 07:08:09";  // 19 characters and the zero
  const std::string time20(time.c_str(), 20);
  const struct {
    const char* name;
    std::vector<Bytes> markers;  // in file order
    const char* author;
    const char* time;  // null: untouched
  } kCases[] = {
      {"plain", {AuthorMarker("Alice", time20)}, "Alice", time.c_str()},
      {"no author", {AuthorMarker("", time20)}, "", time.c_str()},
      {"last wins",
       {AuthorMarker("Alice", time20), AuthorMarker("Bob", std::string("1999:12:31 23:59:59", 20))},
       "Bob",
       "1999:12:31 23:59:59"},
      {"length byte past the marker",
       {Concat({{200}, Text("short"), {20}, Text(time20)})},
       "",
       nullptr},
      {"too short", {Bytes(21, 0)}, "", nullptr},
  };
  for (const auto& c : kCases) {
    Bytes jpeg = PlainJpeg();
    for (auto it = c.markers.rbegin(); it != c.markers.rend(); ++it) {
      jpeg = jpeg_test::InsertMarker(jpeg, kApp3, *it);
    }
    CKL_ImageAttributes attrs;
    attrs.author = "earlier";
    std::memcpy(attrs.time, "untouched", 10);
    ASSERT_TRUE(LoadInfo(jpeg, &attrs).ok) << c.name;
    EXPECT_EQ(std::string(attrs.author), c.author) << c.name;
    EXPECT_STREQ(attrs.time, c.time ? c.time : "untouched") << c.name;
  }
}

TEST(JpegLoadInfoTest, ExifPiecesAreJoinedInFileOrder) {
  const Bytes first = Concat({Text("II*"), {0}, Bytes(300, 1)});
  const Bytes second = Bytes(200, 2);
  Bytes jpeg = jpeg_test::InsertMarker(PlainJpeg(), kApp1,
                                       Concat({Text(std::string("Exif\0\0", 6)), second}));
  jpeg = jpeg_test::InsertMarker(jpeg, kApp1, Text("http://ns.adobe.com/xap/1.0/"));
  jpeg = jpeg_test::InsertMarker(jpeg, kApp1, Concat({Text(std::string("Exif\0\0", 6)), first}));
  jpeg = jpeg_test::InsertMarker(jpeg, kApp1, Text(std::string("Exif\0\0", 6)));  // empty piece
  CKL_ImageAttributes attrs;
  ASSERT_TRUE(LoadInfo(jpeg, &attrs).ok);
  ASSERT_TRUE(attrs.exif_info);
  const Bytes expected = Concat({first, second});
  ASSERT_EQ(attrs.exif_info->GetRawBlockSize(), expected.size());
  EXPECT_EQ(0, std::memcmp(attrs.exif_info->GetRawBlock(), expected.data(), expected.size()));
}

// The same library with the same settings: for gray and RGB bitmaps the
// output is byte for byte what cjpeg makes of the same pixels.
TEST(JpegEncodeTest, RoundTripsEveryBitmapFormat) {
  const struct {
    const char* name;
    KL_INT32 format;
    KL_INT32 components;
  } kFormats[] = {
      {"gray", KL_DIB_8bppRgb, 1}, {"rgb", KL_DIB_Rgb, 3},   {"rgb32", KL_DIB_Rgb32, 3},
      {"argb", KL_DIB_Argb, 3},    {"cmyk", KL_DIB_Cmyk, 4},
  };
  const bool have_cjpeg = bilevel_tiff::HaveTool("cjpeg");
  bilevel_tiff::ScopedTempDir dir;
  for (const auto& f : kFormats) {
    std::unique_ptr<CKL_Bitmap> bitmap = MakeBitmap(f.format);
    ASSERT_TRUE(bitmap) << f.name;
    const Encoded encoded = Encode(*bitmap, 95);
    ASSERT_TRUE(encoded.ok) << f.name;
    const Info info = LoadInfo(encoded.data);
    ASSERT_TRUE(info.ok) << f.name;
    EXPECT_EQ(info.components, f.components) << f.name;
    std::optional<Pixels> decoded = DecodeAll(encoded.data);
    ASSERT_TRUE(decoded) << f.name;
    ASSERT_EQ(decoded->width, bitmap->GetWidth()) << f.name;
    ASSERT_EQ(decoded->height, bitmap->GetHeight()) << f.name;

    // The bitmap in the decoder's layout: RGB order, CMYK inverted as
    // stored (the Adobe convention).
    Pixels source{bitmap->GetWidth(), bitmap->GetHeight(), f.components, {}};
    const int bytes = bitmap->GetBPP() / 8;
    for (int y = 0; y < source.height; ++y) {
      const KL_BYTE* src = bitmap->GetScanline(y);
      for (int x = 0; x < source.width; ++x) {
        for (int c = 0; c < f.components; ++c) {
          const KL_BYTE v = src[x * bytes + (f.components == 3 ? 2 - c : c)];
          source.data.push_back(f.components == 4 ? static_cast<KL_BYTE>(255 - v) : v);
        }
      }
    }
    long total_error = 0;
    for (size_t i = 0; i < source.data.size(); ++i) {
      total_error += std::abs(source.data[i] - decoded->data[i]);
    }
    // Chroma subsampling of the noisy picture costs RGB more; swapped
    // channels would cost far more still.
    const double mean_error =
        static_cast<double>(total_error) / static_cast<double>(source.data.size());
    EXPECT_LT(mean_error, f.components == 3 ? 16.0 : 3.0) << f.name;

    if (f.components == 4) {
      std::vector<jpeg_test::Marker> adobe = MarkersOf(encoded.data, 0xEE);
      ASSERT_EQ(adobe.size(), 1u) << f.name;
      EXPECT_EQ(Bytes(adobe[0].data.begin(), adobe[0].data.begin() + 5), Text("Adobe"));
    } else if (have_cjpeg) {
      const std::string pnm = dir.path() + "/source.pnm", jpg = dir.path() + "/cjpeg.jpg";
      ASSERT_TRUE(jpeg_test::WritePnm(pnm, source));
      ASSERT_TRUE(bilevel_tiff::Run("cjpeg -quality 95 -outfile " + jpg + " " + pnm));
      EXPECT_TRUE(jpeg_test::ReadFile(jpg) == encoded.data) << f.name;
    }
  }
}

TEST(JpegEncodeTest, RefusesBitmapsWithoutDirectColour) {
  CKL_Bitmap one_bit;
  ASSERT_TRUE(one_bit.Create(8, 8, KL_DIB_1bppRgb));
  CKL_Bitmap paletted;
  ASSERT_TRUE(paletted.Create(8, 8, KL_DIB_8bppRgb));
  std::vector<KL_UINT32> palette(256, 0xFF0000);
  paletted.CopyPalette(palette.data(), 256);
  CKL_Bitmap empty;
  for (const CKL_DIBSource* bitmap :
       {static_cast<const CKL_DIBSource*>(&one_bit), static_cast<const CKL_DIBSource*>(&paletted),
        static_cast<const CKL_DIBSource*>(&empty)}) {
    const Encoded encoded = Encode(*bitmap);
    EXPECT_FALSE(encoded.ok);
    EXPECT_TRUE(encoded.data.empty());
  }
}

// Quality q scales the ISO/IEC 10918-1 Annex K tables by 5000 / q below 50
// and 200 - 2q from 50 on, limited to 1-255 (baseline tables): checked on
// the first and last entries of the luminance table (16 and 99).
TEST(JpegEncodeTest, QualitySetsBaselineTables) {
  std::unique_ptr<CKL_Bitmap> bitmap = MakeBitmap(KL_DIB_8bppRgb, 16, 16);
  for (int quality : {1, 25, 50, 75, 90, 100}) {
    const Encoded encoded = Encode(*bitmap, quality);
    ASSERT_TRUE(encoded.ok) << quality;
    std::vector<jpeg_test::Marker> tables = MarkersOf(encoded.data, 0xDB);
    ASSERT_FALSE(tables.empty()) << quality;
    const Bytes& dqt = tables[0].data;
    ASSERT_GE(dqt.size(), 65u) << quality;
    EXPECT_EQ(dqt[0], 0) << "8-bit table 0 at quality " << quality;
    const int scale = quality < 50 ? 5000 / quality : 200 - 2 * quality;
    auto expected = [scale](int base) { return std::clamp((base * scale + 50) / 100, 1, 255); };
    EXPECT_EQ(dqt[1], expected(16)) << quality;
    EXPECT_EQ(dqt[64], expected(99)) << quality;
  }
}

TEST(JpegEncodeTest, ExifIsWrittenInPiecesAndReadBackWhole) {
  std::unique_ptr<CKL_Bitmap> bitmap = MakeBitmap(KL_DIB_Rgb, 8, 8);
  Bytes block(70000);
  for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<uint8_t>(i * 7 + i / 251);
  CKL_ImageAttributes attrs;
  ASSERT_TRUE(attrs.exif_info->SetRawBlock(block.data(), static_cast<KL_UINT32>(block.size())));
  // The image is far smaller than the markers: the output buffer must grow.
  const Encoded encoded = Encode(*bitmap, 75, nullptr, &attrs);
  ASSERT_TRUE(encoded.ok);
  std::vector<jpeg_test::Marker> pieces = MarkersOf(encoded.data, kApp1);
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_EQ(pieces[0].data.size(), 6u + 65527);
  EXPECT_EQ(pieces[1].data.size(), 6u + 4473);
  EXPECT_EQ(Bytes(pieces[1].data.begin(), pieces[1].data.begin() + 6),
            Text(std::string("Exif\0\0", 6)));

  CKL_ImageAttributes read;
  ASSERT_TRUE(LoadInfo(encoded.data, &read).ok);
  ASSERT_EQ(read.exif_info->GetRawBlockSize(), block.size());
  EXPECT_EQ(0, std::memcmp(read.exif_info->GetRawBlock(), block.data(), block.size()));
}

TEST(JpegEncodeTest, IccProfileChunks) {
  std::unique_ptr<CKL_Bitmap> bitmap = MakeBitmap(KL_DIB_8bppRgb, 8, 8);
  constexpr size_t kChunk = 65519;
  const struct {
    size_t size;
    size_t markers;  // 0: not written
  } kCases[] = {
      {1000, 1},           {kChunk, 2},  // one full chunk and an empty last one
      {2 * kChunk + 5, 3}, {255 * kChunk - 1, 255},
      {255 * kChunk, 0},  // would need 256 markers
  };
  for (const auto& c : kCases) {
    Bytes profile(c.size);
    for (size_t i = 0; i < profile.size(); ++i) profile[i] = static_cast<uint8_t>(i % 253);
    const Encoded encoded = Encode(*bitmap, 75, &profile);
    ASSERT_TRUE(encoded.ok) << c.size;
    std::vector<jpeg_test::Marker> chunks = MarkersOf(encoded.data, kApp2);
    ASSERT_EQ(chunks.size(), c.markers) << c.size;
    for (size_t i = 0; i < chunks.size(); ++i) {
      EXPECT_EQ(chunks[i].data[12], i + 1) << c.size;
      EXPECT_EQ(chunks[i].data[13], c.markers) << c.size;
      const size_t expected = i + 1 < chunks.size() ? kChunk : c.size % kChunk;
      EXPECT_EQ(chunks[i].data.size(), 14 + expected) << c.size << " chunk " << i;
    }
    const Info info = LoadInfo(encoded.data);
    ASSERT_TRUE(info.ok);
    if (c.markers) {
      ASSERT_TRUE(info.icc) << c.size;
      EXPECT_TRUE(*info.icc == profile) << c.size;
    } else {
      EXPECT_FALSE(info.icc) << c.size;
    }
  }
}

TEST(JpegEncodeTest, AttributesRoundTrip) {
  std::unique_ptr<CKL_Bitmap> bitmap = MakeBitmap(KL_DIB_Rgb, 8, 8);
  const struct {
    std::string author;
    std::string expected_author;  // at most 255 bytes fit the length byte
    KL_INT32 x, y;
    KL_UINT16 unit;
    KL_INT32 expected_x, expected_y;
    KL_UINT16 expected_unit;
  } kCases[] = {
      {"Pagory tester", "Pagory tester", 300, 150, 1, 300, 150, 1},
      {"", "", 72, 72, 2, 72, 72, 2},
      {std::string(300, 'a'), std::string(255, 'a'), -1, -1, 0, 1, 1, 0},
  };
  for (const auto& c : kCases) {
    CKL_ImageAttributes attrs;
    attrs.author = c.author.c_str();
    std::memcpy(attrs.time, "2023:01:02 03:04:05", 20);
    attrs.x_resolution = c.x;
    attrs.y_resolution = c.y;
    attrs.resolution_unit = c.unit;
    const Encoded encoded = Encode(*bitmap, 75, nullptr, &attrs);
    ASSERT_TRUE(encoded.ok);
    ASSERT_EQ(MarkersOf(encoded.data, kApp3).size(), 1u);
    CKL_ImageAttributes read;
    ASSERT_TRUE(LoadInfo(encoded.data, &read).ok);
    EXPECT_EQ(std::string(read.author), c.expected_author);
    EXPECT_STREQ(read.time, "2023:01:02 03:04:05");
    EXPECT_EQ(read.x_resolution, c.expected_x);
    EXPECT_EQ(read.y_resolution, c.expected_y);
    EXPECT_EQ(read.resolution_unit, c.expected_unit);
  }
  // Without attributes there is no APP3 marker.
  EXPECT_TRUE(MarkersOf(Encode(*bitmap).data, kApp3).empty());
}

// Feeds the incremental context blocks of block_size bytes the way the
// image-file decoder does: unread bytes of the last block go in front of the
// next one. Returns the rows at 1 / scale, or nothing on an error.
std::optional<Pixels> DecodeIncrementally(const Bytes& jpeg, size_t block_size, int scale,
                                          CKL_ImageAttributes* attrs = nullptr) {
  CKL_JpegModule module;
  std::unique_ptr<KL_JpegContext, std::function<void(KL_JpegContext*)>> context(
      module.Start(), [&module](KL_JpegContext* c) { module.Finish(c); });
  if (!context) return std::nullopt;
  size_t offset = 0;
  Bytes block;
  auto feed = [&] {
    const KL_BYTE* unread = nullptr;
    const KL_UINT32 left = module.GetAvailInput(context.get(), &unread);
    if (offset >= jpeg.size()) return false;
    Bytes next(unread, unread + left);
    const size_t take = std::min(block_size, jpeg.size() - offset);
    next.insert(next.end(), jpeg.begin() + static_cast<std::ptrdiff_t>(offset),
                jpeg.begin() + static_cast<std::ptrdiff_t>(offset + take));
    offset += take;
    block.swap(next);
    module.Input(context.get(), block.data(), static_cast<KL_UINT32>(block.size()));
    return true;
  };
  KL_INT32 width = 0, height = 0, components = 0, header = 2;
  while ((header = module.ReadHeader(context.get(), &width, &height, &components, attrs)) == 2) {
    if (!feed()) return std::nullopt;
  }
  // Damaged sizes could ask for gigabytes of rows.
  if (header != 0 || KL_INT64{width} * height > (1 << 22)) return std::nullopt;
  while (!module.StartScanline(context.get(), scale)) {
    if (!feed()) return std::nullopt;
  }
  Pixels p{(width + scale - 1) / scale, (height + scale - 1) / scale, components, {}};
  Bytes row(static_cast<size_t>(p.width) * components);
  for (int y = 0; y < p.height; ++y) {
    while (!module.ReadScanline(context.get(), row.data())) {
      if (!feed()) return std::nullopt;
    }
    p.data.insert(p.data.end(), row.begin(), row.end());
  }
  return p;
}

TEST(JpegIncrementalTest, BlockByBlockMatchesDjpeg) {
  if (!HaveTools()) GTEST_SKIP() << "convert or djpeg not installed";
  bilevel_tiff::ScopedTempDir dir;
  const Pixels picture = jpeg_test::MakePicture(53, 37, 8);
  for (const char* args : {"-interlace none", "-interlace plane", "-colorspace Gray"}) {
    // A 3000-byte marker that the library skips: skips cross block ends.
    const Bytes jpeg = jpeg_test::InsertMarker(jpeg_test::ConvertToJpeg(dir.path(), picture, args),
                                               0xE9, Bytes(3000, 0x11));
    for (int scale : {1, 2}) {
      std::optional<Pixels> reference = jpeg_test::Djpeg(dir.path(), jpeg, scale);
      ASSERT_TRUE(reference) << args;
      for (size_t block_size : {1u, 7u, 100u, 4096u}) {
        std::optional<Pixels> ours = DecodeIncrementally(jpeg, block_size, scale);
        ASSERT_TRUE(ours) << args << " blocks of " << block_size;
        EXPECT_EQ(ours->width, reference->width);
        EXPECT_TRUE(ours->data == reference->data)
            << args << " 1/" << scale << " blocks of " << block_size;
      }
    }
  }
}

TEST(JpegIncrementalTest, HeaderGivesDensityAndRefusesNonImages) {
  std::unique_ptr<CKL_Bitmap> bitmap = MakeBitmap(KL_DIB_Rgb, 9, 5);
  CKL_ImageAttributes attrs;
  attrs.x_resolution = 200;
  attrs.y_resolution = 100;
  attrs.resolution_unit = 2;
  const Encoded encoded = Encode(*bitmap, 75, nullptr, &attrs);
  CKL_ImageAttributes read;
  std::optional<Pixels> decoded = DecodeIncrementally(encoded.data, 64, 1, &read);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->width, 9);
  EXPECT_EQ(read.x_resolution, 200);
  EXPECT_EQ(read.y_resolution, 100);
  EXPECT_EQ(read.resolution_unit, 2);
  EXPECT_TRUE(read.author.IsEmpty());  // no markers are kept in this mode

  CKL_JpegModule module;
  KL_JpegContext* context = module.Start();
  ASSERT_TRUE(context);
  const Bytes not_jpeg = Text("GIF89a and more bytes");
  module.Input(context, not_jpeg.data(), static_cast<KL_UINT32>(not_jpeg.size()));
  KL_INT32 w, h, c;
  EXPECT_EQ(module.ReadHeader(context, &w, &h, &c, nullptr), 1);
  module.Finish(context);
  module.Finish(nullptr);
}

// Damaged files of every kind: nothing may crash or read out of bounds
// (run under the sanitizers), whatever the operations answer.
TEST(JpegHostileInputTest, MutatedFilesAreSurvived) {
  std::vector<Bytes> seeds;
  for (KL_INT32 format : {KL_DIB_8bppRgb, KL_DIB_Rgb, KL_DIB_Cmyk}) {
    std::unique_ptr<CKL_Bitmap> bitmap = MakeBitmap(format, 21, 13);
    seeds.push_back(Encode(*bitmap, 60).data);
  }
  if (bilevel_tiff::HaveTool("convert")) {
    bilevel_tiff::ScopedTempDir dir;
    seeds.push_back(jpeg_test::ConvertToJpeg(dir.path(), jpeg_test::MakePicture(21, 13, 2),
                                             "-interlace plane"));
  }
  uint32_t state = 12345;
  auto next = [&state] {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
  };
  CKL_JpegModule module;
  for (const Bytes& seed : seeds) {
    ASSERT_FALSE(seed.empty());
    for (int round = 0; round < 150; ++round) {
      Bytes data = seed;
      const int edits = 1 + static_cast<int>(next() % 4);
      for (int e = 0; e < edits; ++e) {
        const size_t at = next() % data.size();
        switch (next() % 3) {
          case 0:
            data[at] = static_cast<uint8_t>(next());
            break;
          case 1:
            data[at] ^= static_cast<uint8_t>(1u << (next() % 8));
            break;
          default:
            data.resize(std::max<size_t>(at, 4));
            break;
        }
      }
      std::unique_ptr<CKL_ScanlineReader> decoder =
          module.CreateDecoder(data.data(), static_cast<KL_UINT32>(data.size()), 0, 0, 0, 1);
      if (decoder && KL_INT64{decoder->Width()} * decoder->Height() <= (1 << 22)) {
        decoder->SetOutputSize(decoder->Width() / 2, decoder->Height() / 2);
        for (int y = 0; y < decoder->Height(); ++y) decoder->Line(y);
        decoder->Line(0);
        decoder->SourceBytesUsed();
      }
      CKL_ImageAttributes attrs;
      LoadInfo(data, &attrs);
      KL_UINT16 unit = 0;
      attrs.exif_info->GetTagValue(KL_EXIFTAG_RESOLUTIONUNIT, &unit);
      DecodeIncrementally(data, 1 + next() % 300, 1);
    }
  }
}

}  // namespace

}  // namespace ckl_jpegmodule_test
