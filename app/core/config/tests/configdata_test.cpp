// The configuration data block: typed lookups over blocks written by the
// Python generator beside this file, and the same lookups over every prefix
// of a block, which must never read past it.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/core/config/creader_configdata.h"
#include "app/core/config/tests/config_test_env.h"
#include "base/ckl_bytestring.h"
#include "base/ckl_widestring.h"
#include "pdf/graphics/ckl_bitmap.h"

namespace configdata_test {

std::vector<KL_BYTE> ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  const std::string s = bytes.str();
  return std::vector<KL_BYTE>(s.begin(), s.end());
}

class ConfigData : public config_test::CodecSuite {
 protected:
  static void SetUpTestSuite() {
    config_test::CodecSuite::SetUpTestSuite();
    dir_ = std::filesystem::temp_directory_path() / ("configdata_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir_);
    const std::string command =
        "python3 " + std::string(PAGORY_TEST_DATA) + "/../make_configdata.py " + dir_.string();
    ASSERT_EQ(std::system(command.c_str()), 0);
  }
  static void TearDownTestSuite() {
    std::filesystem::remove_all(dir_);
    config_test::CodecSuite::TearDownTestSuite();
  }
  static std::vector<KL_BYTE> Block(const char* name) { return ReadFile(dir_ / name); }
  static void Load(CReader_ConfigData& data, const std::vector<KL_BYTE>& bytes, size_t size) {
    data.SetData(bytes.data(), static_cast<KL_UINT32>(size));
    data.BuildIndex();
  }

  static std::filesystem::path dir_;
};
std::filesystem::path ConfigData::dir_;

TEST_F(ConfigData, TypedLookupsAnswerTheGeneratedValues) {
  const std::vector<KL_BYTE> bytes = Block("config.bin");
  ASSERT_FALSE(bytes.empty());
  CReader_ConfigData data;
  Load(data, bytes, bytes.size());

  KL_INT32 n = 0;
  EXPECT_TRUE(data.GetInteger(1, n));
  EXPECT_EQ(n, 42);
  struct IntCase {
    KL_UINT32 key;
    KL_INT32 index;
    bool found;
    KL_INT32 value;
  };
  const IntCase ints[] = {
      {1, 1, true, -7},  {1, 2, true, 2147483647},
      {1, 3, false, 0},                     // the index equal to the count
      {1, -1, false, 0}, {5, 0, true, 99},  // two entries with key 5: the later
      {5, 1, true, 100}, {2, 0, false, 0},  // a text value is no integer
      {77, 0, false, 0},                    // no such key
  };
  for (const IntCase& c : ints) {
    n = -12345;
    EXPECT_EQ(data.GetIntegerAt(c.key, c.index, n), c.found) << c.key << "/" << c.index;
    if (c.found) {
      EXPECT_EQ(n, c.value) << c.key << "/" << c.index;
    }
  }

  CKL_ByteString text("stale");
  EXPECT_TRUE(data.GetString(2, text));
  EXPECT_EQ(std::string(text), "Open File");
  EXPECT_TRUE(data.GetStringAt(2, 2, text));
  EXPECT_EQ(std::string(text), "Save");
  text = "stale";
  EXPECT_TRUE(data.GetStringAt(2, 1, text));  // inflates to nothing
  EXPECT_TRUE(text.IsEmpty());
  text = "stale";
  EXPECT_TRUE(data.GetString(6, text));  // not a flate stream
  EXPECT_TRUE(text.IsEmpty());
  const struct {
    KL_UINT32 key;
    KL_INT32 index;
  } missing_texts[] = {{2, 3}, {1, 0}, {3, 0}, {77, 0}, {8, 0}};
  for (const auto& c : missing_texts) {
    text = "stale";
    EXPECT_FALSE(data.GetStringAt(c.key, c.index, text)) << c.key;
    EXPECT_TRUE(text.IsEmpty()) << c.key;
  }

  CKL_WideString wide(u"stale");
  EXPECT_TRUE(data.GetWideString(3, wide));
  EXPECT_EQ(wide.GetLength(), 5);  // an item of 10 bytes
  EXPECT_EQ(std::u16string(wide), u"Hi\u4e2d\u6587!");
  wide = u"stale";
  EXPECT_FALSE(data.GetWideStringAt(3, 1, wide));
  EXPECT_TRUE(wide.IsEmpty());
  wide = u"stale";
  EXPECT_FALSE(data.GetWideString(2, wide));
  EXPECT_TRUE(wide.IsEmpty());

  CKL_Bitmap rgb;
  ASSERT_TRUE(data.GetBitmap(4, rgb));
  EXPECT_EQ(rgb.GetWidth(), 3);
  EXPECT_EQ(rgb.GetHeight(), 2);
  EXPECT_EQ(rgb.GetFormat(), 24);
  // The generator wrote the rows top first as blue, green, red bytes.
  const KL_BYTE top[] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  const KL_BYTE bottom[] = {10, 11, 12, 13, 14, 15, 16, 17, 18};
  EXPECT_EQ(0, std::memcmp(rgb.GetScanline(0), top, sizeof(top)));
  EXPECT_EQ(0, std::memcmp(rgb.GetScanline(1), bottom, sizeof(bottom)));
  CKL_Bitmap grey;
  ASSERT_TRUE(data.GetBitmapAt(4, 1, grey));
  EXPECT_EQ(grey.GetFormat(), 8);
  EXPECT_EQ(grey.GetPaletteArgb(0), 0xFFFF0000u);
  EXPECT_EQ(grey.GetPaletteArgb(1), 0xFF00FF00u);
  CKL_Bitmap none;
  EXPECT_FALSE(data.GetBitmapAt(4, 2, none));
  EXPECT_FALSE(data.GetBitmap(7, none));  // pixel data past the file's end
  EXPECT_FALSE(data.GetBitmap(2, none));
}

TEST_F(ConfigData, EmptyOrAbsentDataFindsNothing) {
  CReader_ConfigData never_set;
  KL_INT32 n = 0;
  EXPECT_FALSE(never_set.GetInteger(1, n));
  CReader_ConfigData data;
  data.SetData(nullptr, 100);
  data.BuildIndex();
  CKL_ByteString text("stale");
  EXPECT_FALSE(data.GetString(2, text));
  EXPECT_TRUE(text.IsEmpty());
  // A second SetData forgets the earlier index.
  const std::vector<KL_BYTE> bytes = Block("config.bin");
  Load(data, bytes, bytes.size());
  EXPECT_TRUE(data.GetInteger(1, n));
  data.SetData(bytes.data(), 10);
  EXPECT_FALSE(data.GetInteger(1, n));
}

TEST_F(ConfigData, CountsAndLengthsBeyondTheBlockAreNotFound) {
  const std::vector<KL_BYTE> bytes = Block("overcount.bin");
  CReader_ConfigData data;
  Load(data, bytes, bytes.size());
  KL_INT32 n = 0;
  EXPECT_TRUE(data.GetIntegerAt(1, 0, n));
  EXPECT_EQ(n, 5);
  EXPECT_FALSE(data.GetIntegerAt(1, 5, n));  // past the block
  EXPECT_FALSE(data.GetIntegerAt(1, 999999, n));
  CKL_ByteString text;
  EXPECT_FALSE(data.GetStringAt(2, 0, text));
  EXPECT_FALSE(data.GetStringAt(2, 2, text));
}

// Every prefix of the block answers each lookup either exactly as the whole
// block does or "not found" with an empty output; once found, a lookup stays
// found in every longer prefix.
TEST_F(ConfigData, EveryPrefixAnswersTheWholeOrNothing) {
  const std::vector<KL_BYTE> bytes = Block("config.bin");
  struct Probe {
    char kind;
    KL_UINT32 key;
    KL_INT32 index;
  };
  const Probe probes[] = {{'i', 1, 0}, {'i', 1, 2}, {'i', 5, 1}, {'s', 2, 0}, {'s', 2, 2},
                          {'s', 6, 0}, {'w', 3, 0}, {'b', 4, 0}, {'b', 4, 1}};
  auto answer = [](const CReader_ConfigData& data, const Probe& p, std::string& out) {
    out.clear();
    switch (p.kind) {
      case 'i': {
        KL_INT32 n = 0;
        const bool found = data.GetIntegerAt(p.key, p.index, n);
        if (found) out = std::to_string(n);
        return found;
      }
      case 's': {
        CKL_ByteString s("stale");
        const bool found = data.GetStringAt(p.key, p.index, s);
        out = std::string(s);
        EXPECT_TRUE(found || out.empty());
        return found;
      }
      case 'w': {
        CKL_WideString s(u"stale");
        const bool found = data.GetWideStringAt(p.key, p.index, s);
        out = std::string(s.UTF8Encode());
        EXPECT_TRUE(found || out.empty());
        return found;
      }
      default: {
        CKL_Bitmap b;
        const bool found = data.GetBitmapAt(p.key, p.index, b);
        if (found)
          out = std::to_string(b.GetWidth()) + "x" + std::to_string(b.GetHeight()) + ":" +
                std::string(reinterpret_cast<const char*>(b.GetBuffer()),
                            static_cast<size_t>(b.GetPitch() * b.GetHeight()));
        return found;
      }
    }
  };
  CReader_ConfigData whole;
  Load(whole, bytes, bytes.size());
  std::vector<std::string> expected(std::size(probes));
  for (size_t i = 0; i < std::size(probes); ++i)
    ASSERT_TRUE(answer(whole, probes[i], expected[i])) << i;
  std::vector<bool> seen(std::size(probes), false);
  for (size_t cut = 0; cut <= bytes.size(); ++cut) {
    // A copy of just the prefix, so a read past it is a sanitizer error.
    const std::vector<KL_BYTE> prefix(bytes.begin(), bytes.begin() + static_cast<long>(cut));
    CReader_ConfigData data;
    Load(data, prefix, prefix.size());
    for (size_t i = 0; i < std::size(probes); ++i) {
      std::string got;
      const bool found = answer(data, probes[i], got);
      if (found) {
        EXPECT_EQ(got, expected[i]) << "probe " << i << " cut " << cut;
      }
      EXPECT_TRUE(found || !seen[i]) << "probe " << i << " lost at cut " << cut;
      seen[i] = seen[i] || found;
    }
  }
}

}  // namespace configdata_test
