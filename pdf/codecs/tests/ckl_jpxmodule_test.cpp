#include "pdf/codecs/ckl_jpxmodule.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "pdf/codecs/ckl_imageattributes.h"

namespace ckl_jpxmodule_test {

namespace {

using Bytes = std::vector<KL_BYTE>;

bool HaveTool(const char* name) {
  return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

Bytes ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const std::string& path, const Bytes& data) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
}

Bytes Noise(size_t count, int max_value, unsigned seed) {
  std::mt19937 random(seed);
  Bytes bytes(count);
  for (KL_BYTE& b : bytes) b = static_cast<KL_BYTE>(random() % (max_value + 1));
  return bytes;
}

// A binary PGM (channels 1) or PPM (3) of 8-bit samples.
Bytes Pnm(int width, int height, int channels, const Bytes& samples, int max_value = 255) {
  const std::string header = std::string(channels == 1 ? "P5" : "P6") + "\n" +
                             std::to_string(width) + " " + std::to_string(height) + "\n" +
                             std::to_string(max_value) + "\n";
  Bytes file(header.begin(), header.end());
  file.insert(file.end(), samples.begin(), samples.end());
  return file;
}

// --- JP2 boxes (ISO/IEC 15444-1 Annex I) ----------------------------------

void Put16(Bytes& out, unsigned v) { out.insert(out.end(), {KL_BYTE(v >> 8), KL_BYTE(v)}); }
void Put32(Bytes& out, unsigned v) {
  out.insert(out.end(), {KL_BYTE(v >> 24), KL_BYTE(v >> 16), KL_BYTE(v >> 8), KL_BYTE(v)});
}

Bytes Box(const char* type, const Bytes& payload) {
  Bytes box;
  Put32(box, static_cast<unsigned>(payload.size() + 8));
  box.insert(box.end(), type, type + 4);
  box.insert(box.end(), payload.begin(), payload.end());
  return box;
}

Bytes ImageHeader(int width, int height, int components) {
  Bytes ihdr;
  Put32(ihdr, height);
  Put32(ihdr, width);
  Put16(ihdr, components);
  ihdr.insert(ihdr.end(), {7, 7, 0, 0});  // 8-bit unsigned, JPEG 2000, no IPR
  return Box("ihdr", ihdr);
}

Bytes EnumeratedColour(unsigned space) {
  Bytes colr = {1, 0, 0};
  Put32(colr, space);
  return Box("colr", colr);
}

// Wraps a codestream in a JP2 file whose header box holds `header`.
Bytes Jp2File(const Bytes& header, const Bytes& codestream) {
  Bytes file = {0x00, 0x00, 0x00, 0x0C, 0x6A, 0x50, 0x20, 0x20, 0x0D, 0x0A, 0x87, 0x0A};
  Bytes ftyp = {'j', 'p', '2', ' ', 0, 0, 0, 0, 'j', 'p', '2', ' '};
  for (const Bytes& box : {Box("ftyp", ftyp), Box("jp2h", header), Box("jp2c", codestream)})
    file.insert(file.end(), box.begin(), box.end());
  return file;
}

// --- Decoding through the module ------------------------------------------

struct Decoded {
  KL_UINT32 width = 0, height = 0, components = 0, color_channels = 0;
  bool ok = false;
  Bytes pixels;  // rows of width x channels bytes, padding removed
};

Decoded Decode(const Bytes& data, bool file_channels, const std::vector<KL_INT32>& offsets) {
  CKL_JpxModule module;
  Decoded d;
  KL_JpxContext* context = module.CreateDecoder(data.data(), static_cast<KL_UINT32>(data.size()));
  if (!context) return d;
  module.GetImageInfo(context, &d.width, &d.height, &d.components, &d.color_channels, nullptr);
  const size_t row = d.width * offsets.size();
  const size_t pitch = row + 5;  // rows need not be packed
  Bytes buffer(pitch * d.height, 0xA5);
  d.ok = module.Decode(context, buffer.data(), static_cast<KL_INT32>(pitch), file_channels,
                       offsets.data());
  for (size_t y = 0; y < d.height; ++y) {
    d.pixels.insert(d.pixels.end(), buffer.begin() + y * pitch, buffer.begin() + y * pitch + row);
    EXPECT_EQ(Bytes(buffer.begin() + y * pitch + row, buffer.begin() + (y + 1) * pitch),
              Bytes(5, 0xA5))
        << "padding of row " << y;
  }
  module.DestroyDecoder(context);
  return d;
}

// Interleaves planes (each width x height) in the given channel order.
Bytes Interleave(const Bytes& planes, size_t pixels, const std::vector<int>& order) {
  Bytes out;
  out.reserve(pixels * order.size());
  for (size_t i = 0; i < pixels; ++i)
    for (int plane : order) out.push_back(planes[plane * pixels + i]);
  return out;
}

class JpxModuleTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!HaveTool("opj_compress") || !HaveTool("opj_decompress"))
      GTEST_SKIP() << "opj_compress or opj_decompress not installed";
    const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
    dir_ = std::filesystem::temp_directory_path() /
           ("pagory_jpx_" + std::to_string(::getpid()) + "_" + info->name());
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override {
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }

  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

  // Compresses an input file written from `input` with opj_compress.
  Bytes Compress(const std::string& input_name, const Bytes& input, const std::string& output_name,
                 const std::string& options = "") {
    WriteFile(Path(input_name), input);
    const std::string command = "opj_compress -i " + Path(input_name) + " -o " + Path(output_name) +
                                " -n 3 " + options + " >/dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return ReadFile(Path(output_name));
  }

  // opj_decompress's planes, sub-sampled components brought to full size
  // unless upsample is false.
  Bytes Reference(const std::string& name, const Bytes& file, bool upsample = true) {
    WriteFile(Path(name), file);
    const std::string command = "opj_decompress -i " + Path(name) + " -o " + Path(name) + ".raw" +
                                (upsample ? " -upsample" : "") + " -quiet >/dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return ReadFile(Path(name) + ".raw");
  }

  std::filesystem::path dir_;
};

constexpr int kWidth = 37, kHeight = 29, kPixels = kWidth * kHeight;

TEST_F(JpxModuleTest, GrayJp2) {
  const Bytes gray = Noise(kPixels, 255, 1);
  const Bytes jp2 = Compress("gray.pgm", Pnm(kWidth, kHeight, 1, gray), "gray.jp2");
  for (bool file_channels : {true, false}) {
    const Decoded d = Decode(jp2, file_channels, {0});
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.width, KL_UINT32(kWidth));
    EXPECT_EQ(d.height, KL_UINT32(kHeight));
    EXPECT_EQ(d.components, 1u);
    EXPECT_EQ(d.color_channels, 1u);
    EXPECT_EQ(d.pixels, Reference("gray_ref.jp2", jp2));
    EXPECT_EQ(d.pixels, gray);  // opj_compress codes losslessly by default
  }
}

TEST_F(JpxModuleTest, RgbJp2DecodesToBlueGreenRedAtOffsets) {
  const Bytes rgb = Noise(kPixels * 3, 255, 2);
  const Bytes jp2 = Compress("rgb.ppm", Pnm(kWidth, kHeight, 3, rgb), "rgb.jp2");
  const Decoded d = Decode(jp2, true, {2, 1, 0});
  ASSERT_TRUE(d.ok);
  EXPECT_EQ(d.components, 3u);
  EXPECT_EQ(d.color_channels, 3u);
  EXPECT_EQ(d.pixels, Interleave(Reference("rgb_ref.jp2", jp2), kPixels, {2, 1, 0}));
}

TEST_F(JpxModuleTest, RawCodestreamHasNoFileChannels) {
  const Bytes rgb = Noise(kPixels * 3, 255, 3);
  const Bytes j2k = Compress("rgb.ppm", Pnm(kWidth, kHeight, 3, rgb), "rgb.j2k");
  ASSERT_EQ(j2k[0], 0xFF);
  ASSERT_EQ(j2k[1], 0x4F);  // SOC
  const Decoded d = Decode(j2k, false, {0, 1, 2});
  ASSERT_TRUE(d.ok);
  EXPECT_EQ(d.color_channels, 0u);
  EXPECT_EQ(d.pixels, Interleave(Reference("rgb_ref.j2k", j2k), kPixels, {0, 1, 2}));
  EXPECT_FALSE(Decode(j2k, true, {0, 1, 2}).ok);
}

TEST_F(JpxModuleTest, SubsampledComponentsAreBroughtToFullSize) {
  const Bytes rgb = Noise(kPixels * 3, 255, 4);
  const Bytes ppm = Pnm(kWidth, kHeight, 3, rgb);

  // Every component at half resolution: the image is the components' size,
  // as the image dictionary of such a file gives it, not the grid's
  // 2 x 37 - 1 (drawn, the grid size showed the top-left quarter).
  const Bytes half = Compress("rgb.ppm", ppm, "half.j2k", "-s 2,2");
  const Decoded d = Decode(half, false, {0, 1, 2});
  ASSERT_TRUE(d.ok);
  EXPECT_EQ(d.width, KL_UINT32(kWidth));
  EXPECT_EQ(d.height, KL_UINT32(kHeight));
  EXPECT_EQ(d.pixels, Interleave(Reference("half.j2k", half, false), kPixels, {0, 1, 2}));

  // With the image at (3, 5) on the grid, the components start at (2, 3) and
  // end where the grid does: 36 x 29 samples.
  const Bytes offset = Compress("rgb.ppm", ppm, "offset.j2k", "-s 2,2 -d 3,5");
  const Decoded o = Decode(offset, false, {0, 1, 2});
  ASSERT_TRUE(o.ok);
  const KL_UINT32 width = (3 + 2 * kWidth - 1 + 1) / 2 - 2;
  const KL_UINT32 height = (5 + 2 * kHeight - 1 + 1) / 2 - 3;
  ASSERT_EQ(o.width, width);
  ASSERT_EQ(o.height, height);
  EXPECT_EQ(o.pixels,
            Interleave(Reference("offset.j2k", offset, false), width * height, {0, 1, 2}));

  // Four components sub-sampled differently (full, 2 x 2, 2 x 1, 1 x 2).
  const int half_w = (kWidth + 1) / 2, half_h = (kHeight + 1) / 2;
  const Bytes planes =
      Noise(kPixels + half_w * half_h + half_w * kHeight + kWidth * half_h, 255, 5);
  const Bytes mixed = Compress(
      "mixed.raw", planes, "mixed.j2k",
      "-F " + std::to_string(kWidth) + "," + std::to_string(kHeight) + ",4,8,u@1x1:2x2:2x1:1x2");
  const Decoded m = Decode(mixed, false, {0, 1, 2, 3});
  ASSERT_TRUE(m.ok);
  EXPECT_EQ(m.width, KL_UINT32(kWidth));
  EXPECT_EQ(m.height, KL_UINT32(kHeight));
  EXPECT_EQ(m.pixels, Interleave(Reference("mixed.j2k", mixed), kPixels, {0, 1, 2, 3}));
}

TEST_F(JpxModuleTest, PaletteIsAppliedWithFileChannels) {
  const Bytes indices = Noise(kPixels, 15, 7);
  const Bytes j2k = Compress("index.pgm", Pnm(kWidth, kHeight, 1, indices), "index.j2k");
  Bytes pclr;
  Put16(pclr, 16);                        // entries
  pclr.insert(pclr.end(), {3, 7, 7, 7});  // three 8-bit unsigned columns
  const Bytes colours = Noise(16 * 3, 255, 8);
  pclr.insert(pclr.end(), colours.begin(), colours.end());
  Bytes cmap;
  for (int column = 0; column < 3; ++column) {
    Put16(cmap, 0);  // component 0
    cmap.insert(cmap.end(), {1, KL_BYTE(column)});
  }
  Bytes header = ImageHeader(kWidth, kHeight, 1);
  for (const Bytes& box : {EnumeratedColour(16), Box("pclr", pclr), Box("cmap", cmap)})
    header.insert(header.end(), box.begin(), box.end());
  const Bytes jp2 = Jp2File(header, j2k);

  const Decoded mapped = Decode(jp2, true, {2, 1, 0});
  ASSERT_TRUE(mapped.ok);
  EXPECT_EQ(mapped.components, 1u);
  EXPECT_EQ(mapped.color_channels, 3u);
  const Bytes reference = Reference("palette.jp2", jp2);
  EXPECT_EQ(mapped.pixels, Interleave(reference, kPixels, {2, 1, 0}));
  Bytes expected;
  for (KL_BYTE index : indices)
    expected.insert(expected.end(),
                    {colours[index * 3 + 2], colours[index * 3 + 1], colours[index * 3]});
  EXPECT_EQ(mapped.pixels, expected);

  const Decoded raw = Decode(jp2, false, {0});
  ASSERT_TRUE(raw.ok);
  EXPECT_EQ(raw.pixels, indices);
}

Bytes ChannelDefinitions(const std::vector<std::array<unsigned, 3>>& entries) {
  Bytes cdef;
  Put16(cdef, static_cast<unsigned>(entries.size()));
  for (const auto& e : entries)
    for (unsigned v : e) Put16(cdef, v);  // component, type, association
  return Box("cdef", cdef);
}

TEST_F(JpxModuleTest, ChannelDefinitionsOrderColoursAndDropOpacity) {
  // Components stored blue, green, red, named so by the channel definitions.
  const Bytes planes_rgb = Noise(kPixels * 3, 255, 9);
  const Bytes j2k = Compress("bgr.ppm", Pnm(kWidth, kHeight, 3, planes_rgb), "bgr.j2k");
  Bytes header = ImageHeader(kWidth, kHeight, 3);
  for (const Bytes& box :
       {EnumeratedColour(16), ChannelDefinitions({{0, 0, 3}, {1, 0, 2}, {2, 0, 1}})})
    header.insert(header.end(), box.begin(), box.end());
  const Bytes jp2 = Jp2File(header, j2k);
  const Decoded mapped = Decode(jp2, true, {0, 1, 2});
  ASSERT_TRUE(mapped.ok);
  EXPECT_EQ(mapped.pixels, Interleave(Reference("cdef.jp2", jp2), kPixels, {0, 1, 2}));
  Bytes reversed;
  for (size_t i = 0; i < planes_rgb.size(); i += 3)
    reversed.insert(reversed.end(), {planes_rgb[i + 2], planes_rgb[i + 1], planes_rgb[i]});
  EXPECT_EQ(mapped.pixels, reversed);
  const Decoded raw = Decode(jp2, false, {0, 1, 2});
  ASSERT_TRUE(raw.ok);
  EXPECT_EQ(raw.pixels, planes_rgb);

  // Opacity first, then red, green, blue: the file's channels leave it out.
  const Bytes planes_argb = Noise(kPixels * 4, 255, 10);
  Bytes raw_planes;
  for (int c = 0; c < 4; ++c)
    for (int i = 0; i < kPixels; ++i) raw_planes.push_back(planes_argb[i * 4 + c]);
  const Bytes j2k4 =
      Compress("argb.raw", raw_planes, "argb.j2k",
               "-F " + std::to_string(kWidth) + "," + std::to_string(kHeight) + ",4,8,u");
  Bytes header4 = ImageHeader(kWidth, kHeight, 4);
  for (const Bytes& box :
       {EnumeratedColour(16), ChannelDefinitions({{0, 1, 0}, {1, 0, 1}, {2, 0, 2}, {3, 0, 3}})})
    header4.insert(header4.end(), box.begin(), box.end());
  const Bytes jp2_alpha = Jp2File(header4, j2k4);
  const Decoded colour = Decode(jp2_alpha, true, {0, 1, 2});
  ASSERT_TRUE(colour.ok);
  EXPECT_EQ(colour.components, 4u);
  EXPECT_EQ(colour.color_channels, 3u);
  EXPECT_EQ(colour.pixels, Interleave(raw_planes, kPixels, {1, 2, 3}));
  const Decoded all = Decode(jp2_alpha, false, {0, 1, 2, 3});
  ASSERT_TRUE(all.ok);
  EXPECT_EQ(all.pixels, planes_argb);
}

TEST_F(JpxModuleTest, SamplePrecisionBecomesEightBits) {
  // 12-bit samples round to their top 8 bits; 4-bit ones shift up.
  std::mt19937 random(11);
  Bytes pgm16;
  std::vector<int> wide(kPixels);
  for (int& v : wide) v = static_cast<int>(random() % 4096);
  wide[0] = 4095;  // rounds beyond 255 and clamps
  wide[1] = 8;     // rounds up
  wide[2] = 7;     // rounds down
  for (int v : wide) pgm16.insert(pgm16.end(), {KL_BYTE(v >> 8), KL_BYTE(v)});
  const Bytes j2k12 = Compress("wide.pgm", Pnm(kWidth, kHeight, 1, pgm16, 4095), "wide.j2k");
  const Decoded d12 = Decode(j2k12, false, {0});
  ASSERT_TRUE(d12.ok);
  Bytes expected12;
  for (int v : wide) expected12.push_back(static_cast<KL_BYTE>(std::min(255, (v + 8) >> 4)));
  EXPECT_EQ(d12.pixels, expected12);

  const Bytes narrow = Noise(kPixels, 15, 12);
  const Bytes j2k4 =
      Compress("narrow.raw", narrow, "narrow.j2k",
               "-F " + std::to_string(kWidth) + "," + std::to_string(kHeight) + ",1,4,u");
  const Decoded d4 = Decode(j2k4, false, {0});
  ASSERT_TRUE(d4.ok);
  Bytes expected4;
  for (KL_BYTE v : narrow) expected4.push_back(static_cast<KL_BYTE>(v << 4));
  EXPECT_EQ(d4.pixels, expected4);
}

TEST_F(JpxModuleTest, CorruptCodestreamFailsToDecode) {
  const Bytes rgb = Noise(kPixels * 3, 255, 13);
  const Bytes j2k = Compress("rgb.ppm", Pnm(kWidth, kHeight, 3, rgb), "rgb.j2k");
  size_t sot = 0;
  while (sot + 1 < j2k.size() && !(j2k[sot] == 0xFF && j2k[sot + 1] == 0x90)) ++sot;
  ASSERT_LT(sot + 12, j2k.size());
  Bytes bad_tile = j2k;
  bad_tile[sot + 5] = 5;  // a tile index beyond the single tile
  Bytes truncated(j2k.begin(), j2k.begin() + sot + 40);
  for (const Bytes& bad : {bad_tile, truncated}) {
    CKL_JpxModule module;
    KL_JpxContext* context = module.CreateDecoder(bad.data(), static_cast<KL_UINT32>(bad.size()));
    ASSERT_NE(context, nullptr);  // the main header is intact
    Bytes out(kPixels * 3);
    const KL_INT32 offsets[3] = {0, 1, 2};
    EXPECT_FALSE(module.Decode(context, out.data(), kWidth * 3, false, offsets));
    module.DestroyDecoder(context);
  }
}

TEST_F(JpxModuleTest, BadDecodeArgumentsAreRefused) {
  const Bytes rgb = Noise(kPixels * 3, 255, 14);
  const Bytes jp2 = Compress("rgb.ppm", Pnm(kWidth, kHeight, 3, rgb), "rgb.jp2");
  CKL_JpxModule module;
  KL_JpxContext* context = module.CreateDecoder(jp2.data(), static_cast<KL_UINT32>(jp2.size()));
  ASSERT_NE(context, nullptr);
  Bytes out(kPixels * 3 + 64);
  const KL_INT32 good[3] = {0, 1, 2}, too_far[3] = {0, 1, 3}, negative[3] = {-1, 1, 2};
  EXPECT_FALSE(module.Decode(context, out.data(), kWidth * 3 - 1, true, good));
  EXPECT_FALSE(module.Decode(context, out.data(), kWidth * 3, true, too_far));
  EXPECT_FALSE(module.Decode(context, out.data(), kWidth * 3, true, negative));
  EXPECT_FALSE(module.Decode(context, nullptr, kWidth * 3, true, good));
  EXPECT_TRUE(module.Decode(context, out.data(), kWidth * 3, true, good));
  module.DestroyDecoder(context);
}

TEST_F(JpxModuleTest, MutatedFilesDecodeOrFailCleanly) {
  // A palette file built here: JP2 header boxes this module reads itself,
  // then the codestream. Every mutation must either decode within the
  // reported size or fail; the sanitizer builds check the memory.
  const Bytes indices = Noise(kPixels, 3, 16);
  const Bytes j2k = Compress("index.pgm", Pnm(kWidth, kHeight, 1, indices), "index.j2k");
  Bytes pclr;
  Put16(pclr, 4);
  pclr.insert(pclr.end(), {3, 7, 7, 7});
  const Bytes colours = Noise(4 * 3, 255, 17);
  pclr.insert(pclr.end(), colours.begin(), colours.end());
  Bytes cmap;
  for (int column = 0; column < 3; ++column) {
    Put16(cmap, 0);
    cmap.insert(cmap.end(), {1, KL_BYTE(column)});
  }
  Bytes header = ImageHeader(kWidth, kHeight, 1);
  for (const Bytes& box : {EnumeratedColour(16), Box("pclr", pclr), Box("cmap", cmap),
                           Box("res ", Box("resd", {0, 1, 0, 1, 0, 2, 0, 1, 0, 0}))})
    header.insert(header.end(), box.begin(), box.end());
  const Bytes jp2 = Jp2File(header, j2k);
  const size_t header_end = jp2.size() - j2k.size();

  std::mt19937 random(18);
  CKL_JpxModule module;
  for (int round = 0; round < 400; ++round) {
    Bytes data = jp2;
    const int changes = 1 + static_cast<int>(random() % 4);
    for (int i = 0; i < changes; ++i) {
      // Mostly the boxes, sometimes the codestream's first bytes.
      const size_t limit = round % 4 == 3 ? std::min(data.size(), header_end + 200) : header_end;
      data[random() % limit] = static_cast<KL_BYTE>(random());
    }
    if (round % 10 == 9) data.resize(random() % data.size());
    KL_JpxContext* context = module.CreateDecoder(data.data(), static_cast<KL_UINT32>(data.size()));
    if (!context) continue;
    KL_UINT32 width = 0, height = 0, components = 0, channels = 0;
    module.GetImageInfo(context, &width, &height, &components, &channels, nullptr);
    for (bool file_channels : {true, false}) {
      const KL_UINT32 n = file_channels && channels ? channels : components;
      if (!width || !height || !n || KL_UINT64{width} * height * n > (1u << 24)) continue;
      std::vector<KL_INT32> offsets(n);
      for (KL_UINT32 i = 0; i < n; ++i) offsets[i] = static_cast<KL_INT32>(i);
      Bytes out(size_t{width} * n * height);
      (void)module.Decode(context, out.data(), static_cast<KL_INT32>(width * n), file_channels,
                          offsets.data());
    }
    module.DestroyDecoder(context);
  }
}

TEST(JpxModuleOpenTest, UnreadableDataIsRefused) {
  CKL_JpxModule module;
  const Bytes signature = {0x00, 0x00, 0x00, 0x0C, 0x6A, 0x50, 0x20, 0x20, 0x0D, 0x0A, 0x87, 0x0A};
  const Bytes soc_only = {0xFF, 0x4F, 0xFF, 0x51, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  const Bytes cases[] = {
      Bytes(11, 0),                                   // too short
      Bytes(signature.begin(), signature.end() - 1),  // 11 bytes of signature
      signature,                                      // a signature box and nothing else
      Bytes(4096, 0x55),                              // no codestream
      soc_only,                                       // a broken main header
  };
  for (const Bytes& data : cases) {
    KL_JpxContext* context = module.CreateDecoder(data.data(), static_cast<KL_UINT32>(data.size()));
    EXPECT_EQ(context, nullptr) << data.size();
    module.DestroyDecoder(context);
  }
  EXPECT_EQ(module.CreateDecoder(nullptr, 100), nullptr);
}

// A raw codestream of a blank image (ISO/IEC 15444-1 Annex A): 8-bit
// unsigned components, no wavelet levels, one layer, and, unless
// `header_only`, one tile-part per tile holding one empty packet per
// component, which decodes to mid-grey.
Bytes BlankCodestream(unsigned width, unsigned height, unsigned tile_width, unsigned tile_height,
                      unsigned components, bool header_only = false) {
  Bytes cs = {0xFF, 0x4F, 0xFF, 0x51};  // SOC, SIZ
  Put16(cs, 38 + 3 * components);
  Put16(cs, 0);
  for (unsigned v : {width, height, 0u, 0u, tile_width, tile_height, 0u, 0u}) Put32(cs, v);
  Put16(cs, components);
  for (unsigned c = 0; c < components; ++c) cs.insert(cs.end(), {7, 1, 1});
  // COD: LRCP, 1 layer, no MCT, 0 levels, 64 x 64 blocks, 5-3 reversible;
  // QCD: no quantisation, 2 guard bits, exponent 8 for the single band.
  cs.insert(cs.end(), {0xFF, 0x52, 0, 12, 0, 0, 0, 1, 0, 0, 4, 4, 0, 1});
  cs.insert(cs.end(), {0xFF, 0x5C, 0, 4, 0x40, 0x40});
  if (!header_only) {
    const unsigned tiles =
        ((width + tile_width - 1) / tile_width) * ((height + tile_height - 1) / tile_height);
    for (unsigned tile = 0; tile < tiles; ++tile) {
      cs.insert(cs.end(), {0xFF, 0x90, 0, 10});  // SOT
      Put16(cs, tile);
      Put32(cs, 14 + components);
      cs.insert(cs.end(), {0, 1, 0xFF, 0x93});  // one tile-part; SOD
      cs.insert(cs.end(), components, 0x00);    // empty packets
    }
  }
  cs.insert(cs.end(), {0xFF, 0xD9});  // EOC
  return cs;
}

TEST(JpxModuleOpenTest, OverlargeDeclarationsAreRefusedBeforeTheLibrarySetsThemUp) {
  // Found by the fuzzer (cut to its main header): 285212688 x 4095 pixels
  // in 61952 tiles of 2360080 x 8; reading its header took the library
  // seconds and over 700 MB, setting up every tile.
  const Bytes fuzzed = {0xff, 0x4f, 0xff, 0x51, 0x00, 0x2f, 0x00, 0x00, 0x11, 0x00, 0x00, 0x10,
                        0x00, 0x00, 0x10, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01,
                        0x00, 0x24, 0x03, 0x10, 0x00, 0x00, 0x00, 0x08, 0x00, 0x00, 0x00, 0x00,
                        0x00, 0x00, 0x00, 0x00, 0x00, 0x03, 0x0f, 0x01, 0x01, 0x0f, 0x01, 0x01,
                        0x0f, 0x01, 0x01, 0xff, 0x52, 0x00, 0x0c, 0x00, 0x00, 0x00, 0x01, 0x01,
                        0x03, 0x04, 0x04, 0x00, 0x01, 0xff, 0x5c, 0x00, 0x0d, 0x40, 0x80, 0x88,
                        0x88, 0x90, 0x88, 0x88, 0x90, 0x88, 0x88, 0x90};
  struct Case {
    const char* what;
    Bytes data;
  } cases[] = {
      {"fuzzed", fuzzed},
      {"over 2^30 pixels", BlankCodestream(40000, 40000, 40000, 40000, 1)},
      {"65 components", BlankCodestream(16, 16, 16, 16, 65)},
      {"more tiles than tile-parts fit", BlankCodestream(4000, 4000, 16, 16, 1, true)},
      {"700 MB of tile setup for a 16 MB image", BlankCodestream(4096, 4080, 16, 16, 1)},
      {"the same in a JP2 file",
       Jp2File(ImageHeader(4096, 4080, 1), BlankCodestream(4096, 4080, 16, 16, 1))},
  };
  CKL_JpxModule module;
  for (const Case& c : cases) {
    KL_JpxContext* context = module.CreateDecoder(c.data.data(), KL_UINT32(c.data.size()));
    EXPECT_EQ(context, nullptr) << c.what;
    module.DestroyDecoder(context);
  }
}

TEST(JpxModuleOpenTest, LargeImagesWithinTheLimitsDecode) {
  // 3906 tiles of 64 x 64 (40 MB of tile setup), and 64 components.
  struct Case {
    unsigned width, height, tile, components;
  } cases[] = {{4000, 4000, 64, 1}, {20, 10, 8, 64}};
  CKL_JpxModule module;
  for (const Case& c : cases) {
    const Bytes data = BlankCodestream(c.width, c.height, c.tile, c.tile, c.components);
    KL_JpxContext* context = module.CreateDecoder(data.data(), KL_UINT32(data.size()));
    ASSERT_NE(context, nullptr) << c.width;
    KL_UINT32 width = 0, height = 0, components = 0;
    module.GetImageInfo(context, &width, &height, &components, nullptr, nullptr);
    EXPECT_EQ(width, c.width);
    EXPECT_EQ(height, c.height);
    EXPECT_EQ(components, c.components);
    std::vector<KL_INT32> offsets(c.components);
    for (unsigned i = 0; i < c.components; ++i) offsets[i] = KL_INT32(i);
    Bytes out(size_t{c.width} * c.height * c.components, 0);
    EXPECT_TRUE(module.Decode(context, out.data(), KL_INT32(c.width * c.components), false,
                              offsets.data()));
    EXPECT_EQ(std::count(out.begin(), out.end(), 0x80), std::ptrdiff_t(out.size())) << c.width;
    module.DestroyDecoder(context);
  }
}

TEST_F(JpxModuleTest, AspectRatioOfJp2Files) {
  const Bytes gray = Noise(kPixels, 255, 15);
  const Bytes j2k = Compress("gray.pgm", Pnm(kWidth, kHeight, 1, gray), "gray.j2k");
  auto aspect = [&](const Bytes& data) {
    CKL_JpxModule module;
    KL_JpxContext* context = module.CreateDecoder(data.data(), static_cast<KL_UINT32>(data.size()));
    EXPECT_NE(context, nullptr);
    CKL_ImageAttributes attributes;
    module.GetImageInfo(context, nullptr, nullptr, nullptr, nullptr, &attributes);
    module.DestroyDecoder(context);
    return attributes.aspect_ratio;
  };
  auto resolution = [](const char* type, unsigned vn, unsigned vd, unsigned hn, unsigned hd, int ve,
                       int he) {
    Bytes res;
    Put16(res, vn);
    Put16(res, vd);
    Put16(res, hn);
    Put16(res, hd);
    res.insert(res.end(), {KL_BYTE(ve), KL_BYTE(he)});
    return Box(type, res);
  };
  auto file = [&](const Bytes& res_children) {
    Bytes header = ImageHeader(kWidth, kHeight, 1);
    const Bytes colr = EnumeratedColour(17);
    header.insert(header.end(), colr.begin(), colr.end());
    if (!res_children.empty()) {
      const Bytes res = Box("res ", res_children);
      header.insert(header.end(), res.begin(), res.end());
    }
    return Jp2File(header, j2k);
  };
  EXPECT_FLOAT_EQ(aspect(file({})), 1.0f);
  EXPECT_FLOAT_EQ(aspect(file(resolution("resc", 3, 1, 2, 1, 0, 0))), 1.5f);
  Bytes both = resolution("resc", 3, 1, 2, 1, 0, 0);
  const Bytes display = resolution("resd", 72, 1, 144, 1, 1, 1);
  both.insert(both.end(), display.begin(), display.end());
  EXPECT_FLOAT_EQ(aspect(file(both)), 0.5f);  // the display resolution wins
  EXPECT_FLOAT_EQ(aspect(j2k), -1.0f);        // raw codestreams tell nothing
}

}  // namespace

}  // namespace ckl_jpxmodule_test
