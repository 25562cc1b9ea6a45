// The fuzz targets' seeds, replayed on every build: number and identifier
// texts, PNG pictures, then truncated and bit-flipped variants.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "platform/com/tests/decoder_test_codec.h"
#include "platform/com/tests/png_test_codec.h"

int PlatComVariantFuzzOne(const uint8_t* data, size_t size);
int PlatComGuidFuzzOne(const uint8_t* data, size_t size);
int PlatComPictureFuzzOne(const uint8_t* data, size_t size);

namespace {

std::vector<uint8_t> Utf16Bytes(uint8_t prefix, const std::u16string& text) {
  std::vector<uint8_t> out;
  if (prefix != 0xFF) out.push_back(prefix);
  for (char16_t c : text) {
    out.push_back(static_cast<uint8_t>(c));
    out.push_back(static_cast<uint8_t>(c >> 8));
  }
  return out;
}

std::vector<std::vector<uint8_t>> Variants(const std::vector<uint8_t>& seed, int flips) {
  std::vector<std::vector<uint8_t>> out{seed};
  std::mt19937 rng(7);
  for (size_t cut = 0; cut < seed.size(); cut += 1 + seed.size() / 16)
    out.emplace_back(seed.begin(), seed.begin() + static_cast<ptrdiff_t>(cut));
  for (int i = 0; i < flips && !seed.empty(); ++i) {
    auto v = seed;
    v[rng() % v.size()] ^= static_cast<uint8_t>(1u << (rng() % 8));
    out.push_back(v);
  }
  return out;
}

TEST(ComFuzzSeeds, NumberTextsMatchTheReference) {
  const std::u16string texts[] = {
      u"0",          u"42",
      u" 42 ",       u"-17",
      u"+5",         u"2.5",
      u"3.5",        u"-2.5",
      u"127",        u"128",
      u"-129",       u"255.5",
      u"65535",      u"4294967295",
      u"4294967296", u"3000000000",
      u"1e10",       u"1,5",
      u"True",       u"false",
      u"0.000001",   u"123456789012345678",
      u"9.99e307",   u"1e400",
      u"-1e-400",    u"abc",
      u"",           u"0.49999999999999994",
  };
  for (const auto& text : texts)
    for (uint8_t prefix : {0, 1, 2, 3})
      for (const auto& v : Variants(Utf16Bytes(prefix, text), 20))
        ASSERT_EQ(PlatComVariantFuzzOne(v.data(), v.size()), 0)
            << std::string(text.begin(), text.end());
}

TEST(ComFuzzSeeds, IdentifierTextsRunClean) {
  const std::u16string texts[] = {
      u"{00020400-0000-0000-C000-000000000046}",
      u"{7bf80980-bf32-101a-8bbb-00aa00300cab}",
      u"WMPlayer.OCX",
      u"{}",
      u"{0000",
      u"",
  };
  for (const auto& text : texts)
    for (const auto& v : Variants(Utf16Bytes(0xFF, text), 100))
      EXPECT_EQ(PlatComGuidFuzzOne(v.data(), v.size()), 0);
}

TEST(ComFuzzSeeds, PicturesRunClean) {
  plat::DecodedImage image;
  image.width = 4;
  image.height = 3;
  for (int i = 0; i < 12; ++i)
    image.pixels.insert(image.pixels.end(), {uint8_t(i * 20), 40, 200, uint8_t(i * 21)});
  const std::vector<uint8_t> png = com_test::EncodePng(image);
  ASSERT_FALSE(png.empty());
  for (const auto& v : Variants(png, 150)) PlatComPictureFuzzOne(v.data(), v.size());
  PlatComPictureFuzzOne(nullptr, 0);
}

// The committed seeds (PNG, BMP and GIF) decode, so the fuzzer starts past
// the decoder; each is replayed with its variants.
TEST(ComFuzzSeeds, PictureSeedsLoadAndRunClean) {
  com_test::DecoderTestCodec codec;
  int seeds = 0;
  for (const auto& entry :
       std::filesystem::directory_iterator(PAGORY_COM_TEST_DATA "/picture_seeds")) {
    std::ifstream in(entry.path(), std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    SCOPED_TRACE(entry.path().filename().string());
    plat::DecodedImage image;
    ASSERT_TRUE(codec.Decode(bytes.data(), bytes.size(), &image));
    EXPECT_EQ(image.width, 4);
    EXPECT_EQ(image.height, 3);
    for (const auto& v : Variants(bytes, 60)) PlatComPictureFuzzOne(v.data(), v.size());
    ++seeds;
  }
  EXPECT_EQ(seeds, 6);
}

// The committed text seeds the fuzzers start from: every identifier read from
// them round-trips, and every number converts as the reference does.
TEST(ComFuzzSeeds, TextSeedFoldersReadAndRunClean) {
  const auto read_folder = [](const char* folder) {
    std::vector<std::vector<uint8_t>> out;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(PAGORY_COM_TEST_DATA "/") + folder)) {
      std::ifstream in(entry.path(), std::ios::binary);
      out.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return out;
  };
  const auto guids = read_folder("guid_seeds");
  EXPECT_EQ(guids.size(), 3u);
  for (const auto& bytes : guids) EXPECT_EQ(PlatComGuidFuzzOne(bytes.data(), bytes.size()), 0);
  const auto numbers = read_folder("variant_seeds");
  EXPECT_EQ(numbers.size(), 5u);
  for (const auto& bytes : numbers) EXPECT_EQ(PlatComVariantFuzzOne(bytes.data(), bytes.size()), 0);
}

}  // namespace
