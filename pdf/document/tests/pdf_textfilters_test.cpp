#include "pdf/document/pdf_textfilters.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/kl_memory.h"
#include "base/tests/containers_test_allocator.h"
#include "pdf/codecs/ckl_basicmodule.h"

namespace {

using Bytes = std::vector<KL_BYTE>;
using Decoder = KL_INT32 (*)(const KL_BYTE*, KL_UINT32, KL_BYTE**, KL_UINT32*);

struct Decoded {
  KL_INT32 consumed;
  Bytes out;
  bool has_buffer;
};

Decoded DecodeWith(Decoder decoder, const Bytes& in) {
  KL_BYTE* out = reinterpret_cast<KL_BYTE*>(&decoder);  // must be overwritten
  KL_UINT32 size = 99;
  const KL_INT32 consumed = decoder(in.data(), static_cast<KL_UINT32>(in.size()), &out, &size);
  Decoded result{consumed, out ? Bytes(out, out + size) : Bytes(), out != nullptr};
  if (!out) {
    EXPECT_EQ(size, 0u);
  }
  KL_Free(out);
  return result;
}

Bytes B(const std::string& s) { return Bytes(s.begin(), s.end()); }

struct Case {
  const char* name;
  Bytes in;
  Bytes out;
  KL_INT32 consumed;
};

void Check(Decoder decoder, const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    const Decoded decoded = DecodeWith(decoder, c.in);
    EXPECT_EQ(decoded.out, c.out) << c.name;
    EXPECT_EQ(decoded.consumed, c.consumed) << c.name;
    EXPECT_TRUE(decoded.has_buffer) << c.name;
  }
}

TEST(ASCII85DecodeTest, Groups) {
  Check(PDF_DecodeASCII85,
        {
            {"group and end mark", {0x39, 0x6A, 0x71, 0x6F, 0x5E, 0x7E, 0x3E}, B("Man "), 7},
            {"three digits", {0x39, 0x6A, 0x6E}, {0x4D, 0x61}, 3},
            {"z", B("z"), Bytes(4, 0), 1},
            {"two zero digits", B("!!"), {0}, 2},
            {"one digit gives nothing", B("9~>"), {}, 3},
            {"white space inside groups",
             B(" 9j\r\nqo\t^ z ~>"),
             {'M', 'a', 'n', ' ', 0, 0, 0, 0},
             14},
            // "z" inside a group drops the group's digits.
            {"z inside a group", B("9jz!!!!!"), Bytes(8, 0), 8},
            {"stops at another byte", B("9jqo^{junk"), B("Man "), 6},
            {"~ without >", B("9jqo^~x"), B("Man "), 6},
            {"largest group", B("s8W-!"), {0xFF, 0xFF, 0xFF, 0xFF}, 5},
        });
}

TEST(ASCII85DecodeTest, NothingToDecodeGivesNoBuffer) {
  for (const Bytes& in : {Bytes{}, B("~>"), B("{")}) {
    const Decoded decoded = DecodeWith(PDF_DecodeASCII85, in);
    EXPECT_EQ(decoded.consumed, 0);
    EXPECT_FALSE(decoded.has_buffer);
  }
}

TEST(ASCIIHexDecodeTest, Pairs) {
  Check(PDF_DecodeASCIIHex,
        {
            {"pairs and end mark", {0x34, 0x31, 0x34, 0x32, 0x3E}, {0x41, 0x42}, 5},
            {"odd digit", {0x34, 0x31, 0x34, 0x3E}, {0x41, 0x40}, 4},
            {"either case, other bytes skipped", B("aB c\nD-e?f> 12"), {0xAB, 0xCD, 0xEF}, 11},
            {"no end mark", B("0102"), {1, 2}, 4},
            {"empty", {}, {}, 0},
            {"only the end mark", B(">"), {}, 1},
        });
}

TEST(RunLengthDecodeTest, Runs) {
  Check(PDF_DecodeRunLength,
        {
            {"literal run", {0x02, 0x41, 0x42, 0x43, 0x80}, {0x41, 0x42, 0x43}, 5},
            {"repeat run", {0xFD, 0x41, 0x80}, Bytes(4, 0x41), 3},
            {"literal cut short", {0x05, 0x41}, {0x41, 0, 0, 0, 0, 0}, 2},
            {"repeat without its byte", {0x81}, Bytes(128, 0), 1},
            {"no end marker", {0x00, 0x07, 0xFF, 0x09}, {0x07, 0x09, 0x09}, 4},
            {"bytes after the end marker", {0xFE, 0x01, 0x80, 0x02, 0x03}, {1, 1, 1}, 3},
            {"only the end marker", {0x80}, {}, 1},
            {"empty", {}, {}, 0},
        });
}

// Round trips through the encoders of the codec set.
TEST(TextFiltersTest, DecodeWhatTheBasicEncodersWrite) {
  CKL_BasicModule module;
  for (size_t size : {0, 1, 2, 3, 4, 5, 77, 1000}) {
    Bytes data(size);
    for (size_t i = 0; i < size; ++i)
      data[i] = static_cast<KL_BYTE>(i % 7 == 0 ? 0 : (i * 131) >> ((i / 40) % 3));
    for (bool ascii85 : {true, false}) {
      KL_BYTE* coded = nullptr;
      KL_UINT32 coded_size = 0;
      ASSERT_TRUE(ascii85 ? module.A85Encode(data.data(), size, &coded, &coded_size)
                          : module.RunLengthEncode(data.data(), size, &coded, &coded_size));
      const Bytes encoded(coded, coded + coded_size);
      KL_Free(coded);
      const Decoded decoded =
          DecodeWith(ascii85 ? PDF_DecodeASCII85 : PDF_DecodeRunLength, encoded);
      EXPECT_EQ(decoded.out, data) << size << (ascii85 ? " ASCII85" : " RunLength");
      // Empty ASCII85 data ("~>") decodes to nothing at all.
      if (size || !ascii85) {
        EXPECT_EQ(decoded.consumed, static_cast<KL_INT32>(encoded.size())) << size;
      }
    }
  }
}

TEST(TextFiltersTest, MemoryFailureIsReported) {
  ScopedTestAllocator allocator;
  allocator.FailAll(true);
  for (Decoder decoder : {PDF_DecodeASCII85, PDF_DecodeASCIIHex, PDF_DecodeRunLength}) {
    const Decoded decoded = DecodeWith(decoder, B("0102"));
    EXPECT_EQ(decoded.consumed, -1);
    EXPECT_FALSE(decoded.has_buffer);
  }
}

}  // namespace
