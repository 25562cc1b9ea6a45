#include "pdf/codecs/ckl_lzwdecoder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "pdf/codecs/tests/flate_test_streams.h"

namespace ckl_lzwdecoder_test {

namespace {

using flate_test::Bytes;

struct Decoded {
  KL_INT32 result;
  Bytes out;
  KL_UINT32 consumed;
};

Decoded Decode(const Bytes& data, bool early_change, KL_UINT32 capacity = 1u << 20) {
  auto decoder = std::make_unique<CKL_LZWDecoder>();
  Bytes out(capacity);
  KL_UINT32 size = capacity;
  KL_UINT32 consumed = static_cast<KL_UINT32>(data.size());
  const KL_INT32 result = decoder->Decode(out.data(), &size, data.data(), &consumed, early_change);
  out.resize(size);
  // A counting pass gives the same answers without a destination.
  KL_UINT32 counted = capacity;
  KL_UINT32 counted_consumed = static_cast<KL_UINT32>(data.size());
  EXPECT_EQ(decoder->Decode(nullptr, &counted, data.data(), &counted_consumed, early_change),
            result);
  EXPECT_EQ(counted, size);
  EXPECT_EQ(counted_consumed, consumed);
  return {result, out, consumed};
}

Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

// Codes of 9 bits (enough for the short hand-built streams here).
Bytes Codes9(std::initializer_list<int> codes) {
  flate_test::BitWriter writer;
  for (int code : codes) writer.Put(code, 9);
  return writer.Finish();
}

TEST(LZWDecoderTest, RoundTripsWithAndWithoutEarlyChange) {
  Bytes zeros(300000, 0);
  const struct {
    const char* name;
    Bytes data;
    flate_test::LzwOptions options;
  } cases[] = {
      {"empty", {}, {}},
      {"one byte", {42}, {}},
      {"text", Text("TOBEORNOTTOBEORTOBEORNOT#TOBEORNOTTOBEORTOBEORNOT"), {}},
      // Long runs make the longest strings the table can hold.
      {"zeros", zeros, {}},
      {"pattern", flate_test::Pattern(200000, 3), {}},
      {"noise", flate_test::Noise(50000, 4), {}},
      {"no leading Clear", flate_test::Pattern(3000, 5), {true, false, true, 0}},
      {"no end-of-data", flate_test::Pattern(3000, 6), {true, true, false, 0}},
      {"frequent Clear", flate_test::Pattern(30000, 7), {true, true, true, 300}},
  };
  for (bool early : {true, false}) {
    for (const auto& c : cases) {
      flate_test::LzwOptions options = c.options;
      options.early_change = early;
      const Bytes coded = flate_test::Lzw(c.data, options);
      const Decoded decoded = Decode(coded, early);
      EXPECT_EQ(decoded.result, CKL_LZWDecoder::kOk) << c.name << " early " << early;
      EXPECT_EQ(decoded.out, c.data) << c.name << " early " << early;
      EXPECT_EQ(decoded.consumed, coded.size()) << c.name << " early " << early;
    }
  }
}

TEST(LZWDecoderTest, EarlyChangeWidensOneCodeEarlier) {
  // Noise makes a new entry per code, so the widths change at known codes;
  // read with the other setting, the codes after the first change are
  // misread.
  const Bytes data = flate_test::Noise(2000, 8);
  for (bool early : {true, false}) {
    flate_test::LzwOptions options;
    options.early_change = early;
    const Decoded decoded = Decode(flate_test::Lzw(data, options), !early);
    EXPECT_NE(decoded.out, data) << "encoded with early " << early;
  }
}

TEST(LZWDecoderTest, HandBuiltStreams) {
  const struct {
    const char* name;
    Bytes data;
    KL_INT32 result;
    Bytes out;
  } cases[] = {
      {"Clear then literals", Codes9({256, 'A', 'B', 257}), CKL_LZWDecoder::kOk, Text("AB")},
      {"table code", Codes9({256, 'A', 'B', 258, 257}), CKL_LZWDecoder::kOk, Text("ABAB")},
      // The code the table would give next: the previous string plus its
      // own first byte.
      {"next free code", Codes9({256, 'A', 258, 257}), CKL_LZWDecoder::kOk, Text("AAA")},
      {"code beyond the table", Codes9({256, 'A', 300, 257}), CKL_LZWDecoder::kOk, Text("AAA")},
      {"table code first", Codes9({258, 'A', 257}), CKL_LZWDecoder::kBadCode, {}},
      {"table code after Clear", Codes9({'A', 256, 259, 'B'}), CKL_LZWDecoder::kBadCode, Text("A")},
      {"end-of-data stops", Codes9({'A', 257, 'B'}), CKL_LZWDecoder::kOk, Text("A")},
      // A code beyond the table names no string the next code could extend:
      // decoding stops after the next code that is not a literal.
      {"two codes beyond", Codes9({'A', 300, 400, 'B'}), CKL_LZWDecoder::kOk, Text("AAAA")},
  };
  for (const auto& c : cases) {
    const Decoded decoded = Decode(c.data, true);
    EXPECT_EQ(decoded.result, c.result) << c.name;
    EXPECT_EQ(decoded.out, c.out) << c.name;
  }
}

TEST(LZWDecoderTest, MissingEndOfDataEndsQuietlyCountingAStartedByte) {
  // 'A' 'B' as two 9-bit codes: 18 bits in 3 bytes, the last partly used.
  const Bytes data = Codes9({'A', 'B'});
  ASSERT_EQ(data.size(), 3u);
  const Decoded decoded = Decode(data, true);
  EXPECT_EQ(decoded.result, CKL_LZWDecoder::kOk);
  EXPECT_EQ(decoded.out, Text("AB"));
  EXPECT_EQ(decoded.consumed, 3u);
  // End-of-data in the first 9 bits of 4 bytes: 2 bytes were started.
  const Decoded early_end = Decode(Codes9({257, 'A', 'B'}), true);
  EXPECT_TRUE(early_end.out.empty());
  EXPECT_EQ(early_end.consumed, 2u);
}

TEST(LZWDecoderTest, StopsAtTheCapacityWithWhatFits) {
  const Bytes data = Codes9({256, 'A', 'B', 258, 'C', 257});  // A B AB C
  const Decoded literal_full = Decode(data, true, 1);
  EXPECT_EQ(literal_full.result, CKL_LZWDecoder::kFull);
  EXPECT_EQ(literal_full.out, Text("A"));
  const Decoded string_full = Decode(data, true, 3);
  EXPECT_EQ(string_full.result, CKL_LZWDecoder::kFull);
  EXPECT_EQ(string_full.out, Text("AB"));
  EXPECT_EQ(Decode(data, true, 5).out, Text("ABABC"));
}

}  // namespace

}  // namespace ckl_lzwdecoder_test
