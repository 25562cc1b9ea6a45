#include "pdf/codecs/ckl_codecmodules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pdf/codecs/ckl_basicmodule.h"
#include "pdf/codecs/ckl_faxmodule.h"

namespace ckl_codecmodules_test {

namespace {

TEST(CodecModulesTest, NewMakesTheModulesAndDeleteOfNullIsHarmless) {
  CKL_CodecModules* modules = CKL_CodecModules::New();
  ASSERT_TRUE(modules);
  EXPECT_TRUE(modules->GetBasicModule());
  EXPECT_TRUE(modules->GetFaxModule());
  CKL_CodecModules::Delete(modules);
  CKL_CodecModules::Delete(nullptr);
}

std::vector<KL_BYTE> Bytes(std::initializer_list<int> values) {
  std::vector<KL_BYTE> v;
  for (int x : values) v.push_back(static_cast<KL_BYTE>(x));
  return v;
}

std::vector<KL_BYTE> RunLength(const std::vector<KL_BYTE>& src) {
  CKL_BasicModule module;
  KL_BYTE* out = nullptr;
  KL_UINT32 size = 0;
  EXPECT_TRUE(module.RunLengthEncode(src.data(), static_cast<KL_UINT32>(src.size()), &out, &size));
  std::vector<KL_BYTE> result(out, out + size);
  KL_Free(out);
  return result;
}

// The decoder of ISO 32000 7.4.5, to check round trips.
std::vector<KL_BYTE> RunLengthDecode(const std::vector<KL_BYTE>& coded) {
  std::vector<KL_BYTE> out;
  for (size_t i = 0; i < coded.size() && coded[i] != 128;) {
    int length = coded[i++];
    if (length < 128) {
      out.insert(out.end(), coded.begin() + i, coded.begin() + i + length + 1);
      i += length + 1;
    } else {
      out.insert(out.end(), 257 - length, coded[i++]);
    }
  }
  return out;
}

TEST(BasicModuleTest, RunLengthEncodeBlocks) {
  struct Case {
    const char* name;
    std::vector<KL_BYTE> src;
    std::vector<KL_BYTE> coded;
  };
  std::vector<KL_BYTE> literal128;
  for (int i = 0; i < 130; ++i) literal128.push_back(static_cast<KL_BYTE>(i));
  // A literal block of 128, then one of the 2 bytes left.
  std::vector<KL_BYTE> coded_literal128 = {127};
  for (int i = 0; i < 128; ++i) coded_literal128.push_back(literal128[i]);
  for (int b : {1, 128, 129, 128}) coded_literal128.push_back(static_cast<KL_BYTE>(b));
  const Case cases[] = {
      {"pair then single", Bytes({0x41, 0x41, 0x42}), Bytes({0xFF, 0x41, 0x00, 0x42, 0x80})},
      {"200 equal bytes", std::vector<KL_BYTE>(200, 7), Bytes({129, 7, 185, 7, 128})},
      {"one byte", Bytes({9}), Bytes({0, 9, 128})},
      // An empty input has no byte to put in a block: only the end marker.
      {"empty", {}, Bytes({128})},
      {"literal then pair", Bytes({1, 2, 3, 3}), Bytes({1, 1, 2, 255, 3, 128})},
      {"130 different bytes", literal128, coded_literal128},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RunLength(c.src), c.coded) << c.name;
    EXPECT_EQ(RunLengthDecode(c.coded), c.src) << c.name;
  }
}

TEST(BasicModuleTest, RunLengthRoundTripsMixedData) {
  std::vector<KL_BYTE> src;
  uint32_t state = 99;
  for (int i = 0; i < 5000; ++i) {
    state = state * 1103515245 + 12345;
    int repeat = (state >> 16) % 4 == 0 ? static_cast<int>((state >> 8) % 300) : 1;
    src.insert(src.end(), repeat, static_cast<KL_BYTE>(state >> 24));
  }
  EXPECT_EQ(RunLengthDecode(RunLength(src)), src);
}

std::string A85(const std::vector<KL_BYTE>& src) {
  CKL_BasicModule module;
  KL_BYTE* out = nullptr;
  KL_UINT32 size = 0;
  EXPECT_TRUE(module.A85Encode(src.data(), static_cast<KL_UINT32>(src.size()), &out, &size));
  std::string result(reinterpret_cast<char*>(out), size);
  KL_Free(out);
  return result;
}

TEST(BasicModuleTest, A85Encode) {
  EXPECT_EQ(A85(std::vector<KL_BYTE>(4, 0)), "z~>");
  EXPECT_EQ(A85(std::vector<KL_BYTE>(1, 0)), "!!~>");
  EXPECT_EQ(A85({}), "~>");
  EXPECT_EQ(A85(Bytes({'M', 'a', 'n', ' '})), "9jqo^~>");
  EXPECT_EQ(A85(Bytes({0, 0, 0, 0, 0xFF})), "zrr~>");
  // Nineteen groups of five: the break comes after the fifteenth (75
  // characters), none after a final partial group.
  std::string line = A85(std::vector<KL_BYTE>(76, 0xFF));
  std::string group = "s8W-!";
  std::string expected;
  for (int i = 0; i < 15; ++i) expected += group;
  expected += "\r\n";
  for (int i = 0; i < 4; ++i) expected += group;
  EXPECT_EQ(line, expected + "~>");
}

}  // namespace

}  // namespace ckl_codecmodules_test
