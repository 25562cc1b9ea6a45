#include "pdf/codecs/ckl_pngmodule.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/kl_stream.h"
#include "base/tests/containers_test_allocator.h"
#include "pdf/codecs/ckl_imageattributes.h"
#include "pdf/codecs/tests/bilevel_tiff.h"
#include "pdf/codecs/tests/image_file_test_tools.h"
#include "pdf/codecs/tests/png_test_files.h"
#include "pdf/graphics/ckl_bitmap.h"

namespace {

using image_test::Bytes;

// A client in the manner of the progressive image-file decoder: it asks for
// `color_type` rows at screen gamma 2.2 into a whole-image buffer.
struct PngClient {
  CKL_PngModule module;
  KL_INT32 color_type = 6;
  bool decline = false;
  int width = 0, height = 0, passes = 0, components = 0;
  Bytes image;
  std::vector<std::pair<int, int>> done;

  static bool Header(void* client, KL_INT32 w, KL_INT32 h, KL_INT32 bpc, KL_INT32 passes,
                     KL_INT32* type, double* gamma) {
    auto* self = static_cast<PngClient*>(client);
    self->width = w;
    self->height = h;
    self->passes = passes;
    EXPECT_EQ(bpc, 8);
    if (self->decline) return false;
    *type = self->color_type;
    *gamma = 2.2;
    self->components = self->color_type == 0   ? 1
                       : self->color_type == 4 ? 2
                       : self->color_type == 2 ? 3
                                               : 4;
    self->image.assign(static_cast<size_t>(w) * h * self->components, 0);
    return true;
  }
  static bool Buffer(void* client, KL_INT32 row, KL_BYTE** buffer) {
    auto* self = static_cast<PngClient*>(client);
    *buffer = self->image.data() + static_cast<size_t>(row) * self->width * self->components;
    return true;
  }
  static void Done(void* client, KL_INT32 pass, KL_INT32 row) {
    static_cast<PngClient*>(client)->done.emplace_back(pass, row);
  }

  // True when every block was consumed.
  bool Decode(const Bytes& file, size_t block, CKL_ImageAttributes* attrs = nullptr) {
    module.header_callback = Header;
    module.row_buffer_callback = Buffer;
    module.row_done_callback = Done;
    KL_PngContext* context = module.Start(this);
    if (!context) return false;
    bool ok = true;
    for (size_t at = 0; at < file.size() && ok; at += block) {
      const size_t n = std::min(block, file.size() - at);
      ok = module.Input(context, file.data() + at, static_cast<KL_UINT32>(n), attrs);
    }
    module.Finish(context);
    return ok;
  }
};

// Inserts a chunk right after IHDR.
Bytes WithChunk(const Bytes& png, const char* type, const Bytes& data) {
  Bytes chunk(4);
  const uint32_t length = static_cast<uint32_t>(data.size());
  for (int i = 0; i < 4; ++i) chunk[i] = length >> (24 - 8 * i) & 0xFF;
  chunk.insert(chunk.end(), type, type + 4);
  chunk.insert(chunk.end(), data.begin(), data.end());
  const uLong crc = crc32(0, chunk.data() + 4, static_cast<uInt>(chunk.size() - 4));
  for (int i = 0; i < 4; ++i) chunk.push_back(crc >> (24 - 8 * i) & 0xFF);
  Bytes out;
  out.reserve(png.size() + chunk.size());
  for (size_t i = 0; i < 33; ++i) out.push_back(png[i]);
  out.insert(out.end(), chunk.begin(), chunk.end());
  out.insert(out.end(), png.begin() + 33, png.end());
  return out;
}

// Drops every chunk of the given type.
Bytes WithoutChunk(const Bytes& png, const char* type) {
  Bytes out(png.begin(), png.begin() + 8);
  for (size_t at = 8; at + 12 <= png.size();) {
    const uint32_t length = png[at] << 24 | png[at + 1] << 16 | png[at + 2] << 8 | png[at + 3];
    if (std::memcmp(&png[at + 4], type, 4) != 0) {
      out.insert(out.end(), png.begin() + at, png.begin() + at + 12 + length);
    }
    at += 12 + length;
  }
  return out;
}

Bytes Gama(double gamma) {
  const uint32_t v = static_cast<uint32_t>(std::lround(gamma * 100000));
  return {static_cast<uint8_t>(v >> 24), static_cast<uint8_t>(v >> 16),
          static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)};
}

TEST(PngModuleTest, EveryColourTypeAndDepthDecodesToImageMagicksPixels) {
  if (!image_test::HaveTool("convert")) GTEST_SKIP() << "convert missing";
  bilevel_tiff::ScopedTempDir dir;
  const std::string d = dir.path() + "/";
  ASSERT_TRUE(image_test::Run("convert -size 37x23 gradient:white-black " + d + "gray.pgm"));
  for (int depth : {1, 2, 4, 8}) {
    ASSERT_TRUE(image_test::WriteFile(d + "pal" + std::to_string(depth) + ".ppm",
                                      image_test::MakePpm(37, 23, 1 << depth, 4)));
  }
  ASSERT_TRUE(image_test::WriteFile(d + "rgb.ppm", image_test::MakePpm(37, 23, 0, 4)));
  ASSERT_TRUE(image_test::Run("convert " + d +
                              "rgb.ppm \\( -size 37x23 gradient:white-gray20 \\) " +
                              "-alpha off -compose CopyOpacity -composite " + d + "rgba.png"));
  struct Case {
    std::string name;
    std::string source;
    int type;
    int depth;
    std::string extra;
  };
  std::vector<Case> cases;
  for (int depth : {1, 2, 4, 8, 16}) cases.push_back({"gray", "gray.pgm", 0, depth, ""});
  for (int depth : {1, 2, 4, 8}) {
    cases.push_back({"palette", "pal" + std::to_string(depth) + ".ppm", 3, depth, ""});
  }
  for (int depth : {8, 16}) {
    cases.push_back({"rgb", "rgb.ppm", 2, depth, ""});
    cases.push_back({"gray-alpha", "rgba.png -colorspace Gray", 4, depth, ""});
    cases.push_back({"rgba", "rgba.png", 6, depth, ""});
  }
  cases.push_back({"gray tRNS", "gray.pgm -transparent black", 0, 8, ""});
  cases.push_back(
      {"palette tRNS", "pal8.ppm -transparent '#000000' -fill none -draw 'point 3,3'", 3, 8, ""});
  cases.push_back(
      {"rgb tRNS", "rgb.ppm -fill '#102030' -draw 'point 1,1' -transparent '#102030'", 2, 8, ""});
  cases.push_back({"interlaced rgba", "rgba.png", 6, 8, "-interlace PNG"});
  cases.push_back({"interlaced gray 2", "gray.pgm", 0, 2, "-interlace PNG"});
  cases.push_back({"interlaced palette", "pal4.ppm", 3, 4, "-interlace PNG"});

  int index = 0;
  for (const Case& c : cases) {
    const std::string path = d + "case" + std::to_string(index++) + ".png";
    SCOPED_TRACE(c.name + " " + std::to_string(c.depth));
    ASSERT_TRUE(image_test::Run("convert " + d + c.source + " " + c.extra +
                                " -define png:color-type=" + std::to_string(c.type) +
                                " -define png:bit-depth=" + std::to_string(c.depth) + " " + path));
    const Bytes file = image_test::ReadFile(path);
    // ImageMagick may widen a small palette's index depth.
    if (c.type != 3) {
      ASSERT_EQ(file[24], c.depth);
    }
    ASSERT_EQ(file[25], c.type);
    auto expected = image_test::ConvertToRgba(path);
    ASSERT_TRUE(expected);

    PngClient whole;
    ASSERT_TRUE(whole.Decode(file, file.size())) << whole.module.GetLastError();
    ASSERT_EQ(whole.width, expected->width);
    ASSERT_EQ(whole.passes, c.extra.empty() ? 1 : 7);
    for (int y = 0; y < expected->height; ++y) {
      for (int x = 0; x < expected->width; ++x) {
        const uint8_t* e = expected->Pixel(x, y);
        const uint8_t* g = &whole.image[(static_cast<size_t>(y) * whole.width + x) * 4];
        // 16-bit samples are cut to 8 bits where ImageMagick rounds.
        ASSERT_NEAR(g[3], e[3], 1) << x << "," << y;
        if (e[3] == 0) continue;
        ASSERT_NEAR(g[2], e[0], 1) << x << "," << y;
        ASSERT_NEAR(g[1], e[1], 1) << x << "," << y;
        ASSERT_NEAR(g[0], e[2], 1) << x << "," << y;
      }
    }
    // The reader opens and reads it too, and the check made before the
    // progressive decoder lets it through.
    std::unique_ptr<IKL_PngReader> reader = whole.module.CreateReaderFromMemory(
        file.data(), static_cast<KL_UINT32>(file.size()), nullptr);
    ASSERT_TRUE(reader) << whole.module.GetLastError();
    EXPECT_TRUE(reader->ReadImage()) << whole.module.GetLastError();
    image_test::MemoryFile memory(file);
    EXPECT_TRUE(whole.module.ImageDataCanFill(memory.stream));
    for (size_t block : {size_t{1}, size_t{4096}}) {
      PngClient parts;
      ASSERT_TRUE(parts.Decode(file, block));
      EXPECT_EQ(parts.image, whole.image) << block;
      EXPECT_EQ(parts.done, whole.done) << block;
    }
  }
}

TEST(PngModuleTest, GrayOutputWeighsRedGreenAndBlue) {
  if (!image_test::HaveTool("convert")) GTEST_SKIP() << "convert missing";
  bilevel_tiff::ScopedTempDir dir;
  const std::string path = dir.path() + "/c.png";
  ASSERT_TRUE(
      image_test::Run("convert xc:red xc:lime xc:blue xc:white xc:black +append "
                      "-define png:color-type=2 " +
                      path));
  PngClient gray;
  gray.color_type = 0;
  ASSERT_TRUE(gray.Decode(image_test::ReadFile(path), 4096));
  ASSERT_EQ(gray.image.size(), 5u);
  // Weights 0.299, 0.587 and 0.114, applied in linear light.
  EXPECT_GT(gray.image[1], gray.image[0]);
  EXPECT_GT(gray.image[0], gray.image[2]);
  EXPECT_EQ(gray.image[3], 255);
  EXPECT_EQ(gray.image[4], 0);
}

TEST(PngModuleTest, GammaFromGamaUnlessSrgbAndHeaderDeclined) {
  if (!image_test::HaveTool("convert")) GTEST_SKIP() << "convert missing";
  bilevel_tiff::ScopedTempDir dir;
  const std::string path = dir.path() + "/g.png";
  ASSERT_TRUE(image_test::Run(
      "convert -size 16x4 gradient:white-black -strip -define png:color-type=0 " + path));
  const Bytes plain = WithoutChunk(image_test::ReadFile(path), "gAMA");
  auto expected = image_test::ConvertToRgba(path);
  ASSERT_TRUE(expected);
  // Screen gamma 2.2 against file gamma 1.0: v' = 255 (v / 255)^(1 / 2.2).
  PngClient linear;
  ASSERT_TRUE(linear.Decode(WithChunk(plain, "gAMA", Gama(1.0)), 4096));
  // With an sRGB chunk the file gamma is 0.45455 whatever gAMA says.
  PngClient srgb;
  ASSERT_TRUE(srgb.Decode(WithChunk(WithChunk(plain, "gAMA", Gama(1.0)), "sRGB", {0}), 4096));
  for (int x = 0; x < 16; ++x) {
    const int v = expected->Pixel(x, 0)[0];
    EXPECT_NEAR(linear.image[x * 4], 255 * std::pow(v / 255.0, 1 / 2.2), 1) << x;
    EXPECT_NEAR(srgb.image[x * 4], v, 1) << x;
  }

  // A declining header callback stops decoding; the attributes still come.
  Bytes text = {'A', 'u', 't', 'h', 'o', 'r', 0, 'B', 'o', 'b'};
  Bytes phys = {0, 0, 0x0B, 0x13, 0, 0, 0x0B, 0x13, 1};
  PngClient declined;
  declined.decline = true;
  CKL_ImageAttributes attrs;
  EXPECT_FALSE(
      declined.Decode(WithChunk(WithChunk(plain, "tEXt", text), "pHYs", phys), 4096, &attrs));
  EXPECT_STREQ(declined.module.GetLastError(), "Read Header Callback Error");
  EXPECT_EQ(attrs.x_resolution, 2835);
  EXPECT_EQ(attrs.resolution_unit, 3);
  EXPECT_STREQ(static_cast<const char*>(attrs.author), "Bob");
}

TEST(PngModuleTest, ReaderRowsPassesAndErrors) {
  if (!image_test::HaveTool("convert")) GTEST_SKIP() << "convert missing";
  bilevel_tiff::ScopedTempDir dir;
  const std::string d = dir.path() + "/";
  ASSERT_TRUE(image_test::WriteFile(d + "rgb.ppm", image_test::MakePpm(19, 11, 0, 2)));
  ASSERT_TRUE(image_test::Run("convert " + d + "rgb.ppm -define png:color-type=2 " + d + "p.png"));
  ASSERT_TRUE(image_test::Run("convert " + d + "rgb.ppm -interlace PNG -define png:color-type=2 " +
                              d + "i.png"));
  CKL_PngModule module;
  const Bytes plain = image_test::ReadFile(d + "p.png");
  std::unique_ptr<IKL_PngReader> reader =
      module.CreateReaderFromMemory(plain.data(), static_cast<KL_UINT32>(plain.size()), nullptr);
  ASSERT_TRUE(reader);
  EXPECT_EQ(reader->GetPassCount(), 1);
  EXPECT_EQ(reader->GetWidth(), 19);
  EXPECT_EQ(reader->GetRowBytes(), 57);
  reader->SetScreenGamma(2.2);
  reader->SetBGR();
  ASSERT_TRUE(reader->ApplyTransformations());
  const KL_BYTE* image = reader->ReadImage();
  ASSERT_TRUE(image);
  const Bytes whole(image, image + 11 * 57);
  Bytes row(57);
  ASSERT_TRUE(reader->ReadScanline(0, 5, row.data()));
  EXPECT_EQ(Bytes(row), Bytes(whole.begin() + 5 * 57, whole.begin() + 6 * 57));
  EXPECT_FALSE(reader->ReadScanline(0, 5, row.data()));
  EXPECT_STREQ(module.GetLastError(), "The Same Scanline You Read Last Time");
  ASSERT_TRUE(reader->ReadScanline(0, 6, row.data()));
  ASSERT_TRUE(reader->ReadScanline(0, 4, row.data()));  // backwards: restarts
  EXPECT_EQ(row, Bytes(whole.begin() + 4 * 57, whole.begin() + 5 * 57));
  const struct {
    KL_INT32 pass, line;
    const char* error;
  } bad[] = {{1, 0, "Error Input Pass Number"}, {0, 11, "Error Input Line Number"}};
  for (const auto& b : bad) {
    EXPECT_FALSE(reader->ReadScanline(b.pass, b.line, row.data()));
    EXPECT_STREQ(module.GetLastError(), b.error);
  }
  EXPECT_FALSE(reader->ReadScanline(0, 0, nullptr));
  EXPECT_STREQ(module.GetLastError(), "Input Buffer Should Not Null");

  // Interlaced: row 2 of pass 6 holds every pass's pixels.
  std::unique_ptr<IKL_PngReader> interlaced =
      module.CreateReaderFromFile(CKL_ByteStringView((d + "i.png").c_str()), nullptr);
  ASSERT_TRUE(interlaced);
  EXPECT_EQ(interlaced->GetPassCount(), 7);
  interlaced->SetScreenGamma(2.2);
  interlaced->SetBGR();
  ASSERT_TRUE(interlaced->ApplyTransformations());
  Bytes combined(57, 0);
  ASSERT_TRUE(interlaced->ReadScanline(6, 2, combined.data()));
  EXPECT_EQ(combined, Bytes(whole.begin() + 2 * 57, whole.begin() + 3 * 57));

  const Bytes not_png = {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0};
  EXPECT_FALSE(module.CreateReaderFromMemory(not_png.data(), 10, nullptr));
  EXPECT_STREQ(module.GetLastError(), "Not A PNG File");
  EXPECT_FALSE(module.CreateReaderFromMemory(plain.data(), 7, nullptr));
  EXPECT_STREQ(module.GetLastError(), "Read Error");
  EXPECT_FALSE(module.CreateReaderFromFile(CKL_ByteStringView("/nonexistent/x.png"), nullptr));
  EXPECT_STREQ(module.GetLastError(), "File Open Failed!");

  // Texts: a keyword "Ti" counts as a time text.
  const Bytes with_text =
      WithChunk(WithoutChunk(plain, "tIME"), "tEXt", {'T', 'i', 0, '2', '0', '2', '4'});
  CKL_ImageAttributes attrs;
  ASSERT_TRUE(module.CreateReaderFromMemory(with_text.data(),
                                            static_cast<KL_UINT32>(with_text.size()), &attrs));
  EXPECT_STREQ(attrs.time, "2024");
}

// A deflate stream gives at most 1032 bytes a byte, so the IDAT chunks bound
// what a file can decode to. A header that declares more is refused when the
// reader opens, before any row or image buffer is made; pictures as
// compressible as deflate allows still open and read.
TEST(PngModuleTest, ReaderRefusesImageDataTooShortForTheRowsDeclared) {
  using png_test::Header;
  // All-zero rows (filter byte and samples) compress the most.
  auto zeros = [](const Header& h, size_t filtered) {
    return png_test::Make(h, png_test::Deflate(Bytes(filtered, 0)));
  };
  const Header grey{4096, 4096, 8, 0, 0};
  const size_t grey_rows = 4096 * (1 + 4096);
  const Bytes grey_data = png_test::Deflate(Bytes(grey_rows, 0));
  // The test is near the bound only when zlib gets near it.
  ASSERT_GT(grey_rows / grey_data.size(), 1000u);
  const Bytes most_compressible = png_test::Make(grey, grey_data);
  Bytes cut = most_compressible;
  cut.resize(cut.size() - 12 - grey_data.size() / 2);  // half the data is left
  Bytes behind_text = png_test::Begin(grey);
  png_test::AppendImageData(&behind_text, png_test::Deflate(Bytes(64, 0)));
  png_test::AppendChunk(&behind_text, "tEXt", reinterpret_cast<const uint8_t*>("a\0b"), 3);
  png_test::AppendImageData(&behind_text, grey_data);
  png_test::AppendEnd(&behind_text);

  struct Case {
    const char* name;
    Bytes file;
    bool opens;
  };
  const Case cases[] = {
      {"16384 square with one tiny IDAT",
       png_test::Make(Header{16384, 16384, 8, 0, 0}, png_test::Deflate(Bytes(16, 0))), false},
      {"the most compressible picture", most_compressible, true},
      {"its data in IDAT chunks of one byte", png_test::Make(grey, grey_data, 1), true},
      {"its file cut inside the data", cut, false},
      {"its data behind a text chunk", behind_text, false},
      // Seven passes of filter bytes, not seven whole pictures.
      {"interlaced", zeros(Header{4096, 4096, 8, 0, 1}, 4096 * 4096 + 4096 * 15 / 8), true},
      // Samples are packed: eight a byte at one bit, eight bytes a pixel at
      // 16-bit RGBA.
      {"one bit grey", zeros(Header{32768, 4096, 1, 0, 0}, 4096 * (1 + 4096)), true},
      {"16-bit RGBA", zeros(Header{512, 4096, 16, 6, 0}, 4096 * (1 + 4096)), true},
  };
  CKL_PngModule module;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto size = static_cast<KL_UINT32>(c.file.size());
    std::unique_ptr<IKL_PngReader> reader;
    size_t requested = 0;
    {
      ScopedTestAllocator heap;
      reader = module.CreateReaderFromMemory(c.file.data(), size, nullptr);
      requested = heap.requested_bytes();
    }
    // Only libpng's own structures, never the rows.
    EXPECT_LT(requested, size_t{1} << 20);
    image_test::MemoryFile file(c.file);
    EXPECT_EQ(module.ImageDataCanFill(file.stream), c.opens);
    if (!c.opens) {
      EXPECT_FALSE(reader);
      EXPECT_STREQ(module.GetLastError(), "Not Enough Image Data");
      continue;
    }
    ASSERT_TRUE(reader) << module.GetLastError();
    const KL_BYTE* image = reader->ReadImage();
    ASSERT_TRUE(image) << module.GetLastError();
    const size_t bytes = static_cast<size_t>(reader->GetRowBytes()) * reader->GetHeight();
    EXPECT_EQ(std::count(image, image + bytes, 0), static_cast<std::ptrdiff_t>(bytes));
  }
  // What is no PNG is not for this check to refuse.
  image_test::MemoryFile text(Bytes{'n', 'o', 't', ' ', 'a', ' ', 'P', 'N', 'G'});
  EXPECT_TRUE(module.ImageDataCanFill(text.stream));
  EXPECT_TRUE(module.ImageDataCanFill(nullptr));
}

// Bytes read at any offset from a stream whose GetSize answers `size`: 0 is
// how a stream says it cannot tell its size.
class SizedRead final : public IKL_FileRead {
 public:
  SizedRead(const Bytes& bytes, KL_FILESIZE size) : bytes_(bytes), size_(size) {}
  void Release() override {}
  KL_FILESIZE GetSize() override { return size_; }
  KL_BOOL ReadBlock(void* buffer, KL_FILESIZE offset, size_t size) override {
    if (!buffer || size == 0 || offset < 0 || size > bytes_.size() ||
        static_cast<size_t>(offset) > bytes_.size() - size)
      return 0;
    std::memcpy(buffer, bytes_.data() + offset, size);
    return 1;
  }

 private:
  const Bytes& bytes_;
  KL_FILESIZE size_;
};

// The image-data bound counts chunks up to the stream's end. A stream that
// cannot tell where that is (its GetSize fails, or answers less than the
// header already read from it) leaves the data to libpng, as before the
// bound, rather than have a whole picture refused as too short.
TEST(PngModuleTest, StreamsThatCannotTellTheirSizeStillReadTheirPictures) {
  using png_test::Header;
  // 4160 bytes of rows in a few dozen bytes of data: past the slack.
  const Bytes whole = png_test::Make(Header{64, 64, 8, 0, 0}, png_test::Deflate(Bytes(64 * 65, 0)));
  const Bytes short_data =
      png_test::Make(Header{16384, 16384, 8, 0, 0}, png_test::Deflate(Bytes(16, 0)));
  const auto true_size = [](const Bytes& b) { return static_cast<KL_FILESIZE>(b.size()); };
  struct Case {
    const char* name;
    const Bytes& file;
    KL_FILESIZE size;
    bool opens;
  };
  const Case cases[] = {
      {"size failed", whole, 0, true},
      {"size negative", whole, -1, true},
      {"size inside the header", whole, 20, true},
      {"true size", whole, true_size(whole), true},
      // With its size known the bound still holds.
      {"data too short, true size", short_data, true_size(short_data), false},
  };
  CKL_PngModule module;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SizedRead stream(c.file, c.size);
    EXPECT_EQ(module.ImageDataCanFill(&stream), c.opens);
    std::unique_ptr<IKL_PngReader> reader = module.CreateReader(&stream, false, nullptr);
    if (!c.opens) {
      EXPECT_FALSE(reader);
      EXPECT_STREQ(module.GetLastError(), "Not Enough Image Data");
      continue;
    }
    ASSERT_TRUE(reader) << module.GetLastError();
    const KL_BYTE* image = reader->ReadImage();
    ASSERT_TRUE(image) << module.GetLastError();
    ASSERT_EQ(reader->GetRowBytes(), 64);
    EXPECT_EQ(std::count(image, image + 64 * 64, 0), 64 * 64);
  }
}

std::unique_ptr<CKL_Bitmap> MakeBitmap(KL_INT32 format, bool palette) {
  auto bitmap = std::make_unique<CKL_Bitmap>();
  if (!bitmap->Create(13, 7, format)) return nullptr;
  for (KL_INT32 y = 0; y < 7; ++y) {
    KL_BYTE* row = bitmap->GetBuffer() + y * bitmap->GetPitch();
    for (KL_INT32 i = 0; i < bitmap->GetPitch(); ++i)
      row[i] = static_cast<KL_BYTE>(i * 37 + y * 91 + 5);
  }
  if (palette) {
    for (KL_INT32 i = 0; i < (1 << bitmap->GetBPP()); ++i) {
      bitmap->SetPaletteEntry(i, 0xFF000000u | static_cast<KL_UINT32>(i * 2654435761u >> 8));
    }
  }
  return bitmap;
}

TEST(PngModuleTest, EncodedBitmapsPassPngfixAndDecodeBackEqual) {
  for (const char* tool : {"convert", "pngfix"}) {
    if (!image_test::HaveTool(tool)) GTEST_SKIP() << tool << " missing";
  }
  bilevel_tiff::ScopedTempDir dir;
  const struct {
    KL_INT32 format;
    bool palette;
  } cases[] = {{KL_DIB_1bppRgb, false}, {KL_DIB_1bppRgb, true},   {KL_DIB_8bppRgb, false},
               {KL_DIB_8bppRgb, true},  {KL_DIB_1bppMask, false}, {KL_DIB_8bppMask, false},
               {KL_DIB_Rgb, false},     {KL_DIB_Rgb32, false},    {KL_DIB_Argb, false}};
  CKL_PngModule module;
  for (const auto& c : cases) {
    for (bool interlace : {false, true}) {
      SCOPED_TRACE(std::to_string(c.format) + (c.palette ? " palette" : "") +
                   (interlace ? " interlaced" : ""));
      auto bitmap = MakeBitmap(c.format, c.palette);
      ASSERT_TRUE(bitmap);
      KL_BYTE* buffer = nullptr;
      KL_UINT32 size = 0;
      ASSERT_TRUE(module.EncodeToMemory(bitmap.get(), &buffer, &size, interlace, nullptr))
          << module.GetLastError();
      const Bytes file(buffer, buffer + size);
      KL_Free(buffer);
      const std::string path = dir.path() + "/e.png";
      ASSERT_TRUE(image_test::WriteFile(path, file));
      EXPECT_TRUE(image_test::Run("pngfix " + path));
      auto decoded = image_test::ConvertToRgba(path);
      ASSERT_TRUE(decoded);
      for (KL_INT32 y = 0; y < 7; ++y) {
        for (KL_INT32 x = 0; x < 13; ++x) {
          const uint8_t* p = decoded->Pixel(x, y);
          KL_UINT32 argb = bitmap->GetPixel(x, y);
          if (c.format == KL_DIB_8bppMask) argb = 0xFF000000u | (argb >> 24) * 0x010101u;
          if (c.format == KL_DIB_1bppMask) argb = argb ? 0xFFFFFFFFu : 0xFF000000u;
          if (c.format != KL_DIB_Argb) argb |= 0xFF000000u;
          const KL_UINT32 got = static_cast<KL_UINT32>(p[3]) << 24 | p[0] << 16 | p[1] << 8 | p[2];
          ASSERT_EQ(got, argb) << x << "," << y;
        }
      }
    }
  }
  CKL_Bitmap cmyk;
  ASSERT_TRUE(cmyk.Create(2, 2, KL_DIB_Cmyk));
  KL_BYTE* buffer = nullptr;
  KL_UINT32 size = 0;
  EXPECT_FALSE(module.EncodeToMemory(&cmyk, &buffer, &size, false, nullptr));
  EXPECT_STREQ(module.GetLastError(), "Source DIB Format Error");

  // Attributes travel: resolution per metre, time and author texts.
  CKL_ImageAttributes attrs;
  attrs.resolution_unit = 3;
  attrs.x_resolution = 3780;
  attrs.y_resolution = 2000;
  attrs.author = "Ann";
  std::memcpy(attrs.time, "2024:05:06 07:08:09", 19);
  auto rgb = MakeBitmap(KL_DIB_Rgb, false);
  const std::string path = dir.path() + "/a.png";
  ASSERT_TRUE(module.EncodeToFile(rgb.get(), CKL_ByteStringView(path.c_str()), false, &attrs));
  CKL_ImageAttributes back;
  ASSERT_TRUE(module.CreateReaderFromFile(CKL_ByteStringView(path.c_str()), &back));
  EXPECT_EQ(back.x_resolution, 3780);
  EXPECT_EQ(back.y_resolution, 2000);
  EXPECT_EQ(back.resolution_unit, 3);
  EXPECT_STREQ(static_cast<const char*>(back.author), "Ann");
  EXPECT_STREQ(back.time, "2024:05:06 07:08:09");
}

}  // namespace
