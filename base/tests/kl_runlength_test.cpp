// The RunLength byte loops: round trips, the encoder's exact output, and
// damaged streams (runs cut by the end of the input, no end code).
#include "base/kl_runlength.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<uint8_t> Encode(const std::string& s) {
  const auto* p = reinterpret_cast<const uint8_t*>(s.data());
  std::vector<uint8_t> out(KL_RunLengthEncode(p, s.size(), nullptr));
  EXPECT_EQ(KL_RunLengthEncode(p, s.size(), out.data()), out.size());
  return out;
}

std::string Decode(const std::vector<uint8_t>& in, KL_RunLengthMeasure* m) {
  *m = KL_RunLengthScan(in.data(), in.size());
  std::string out(m->decoded_size, '?');
  KL_RunLengthDecodeInto(in.data(), in.size(), reinterpret_cast<uint8_t*>(out.data()));
  return out;
}

TEST(RunLength, RoundTrips) {
  const std::string inputs[] = {"",
                                "a",
                                "ab",
                                "aa",
                                "abcccccd",
                                std::string(300, 'x'),
                                std::string(129, 'y') + "z",
                                "0123456789abcdef" + std::string(200, '-')};
  for (const std::string& s : inputs) {
    const std::vector<uint8_t> encoded = Encode(s);
    ASSERT_FALSE(encoded.empty());
    EXPECT_EQ(encoded.back(), 128);
    KL_RunLengthMeasure m;
    EXPECT_EQ(Decode(encoded, &m), s);
    EXPECT_TRUE(m.ended);
    EXPECT_EQ(m.consumed, encoded.size());
  }
}

TEST(RunLength, EncoderOutput) {
  EXPECT_EQ(Encode("abccc"), (std::vector<uint8_t>{1, 'a', 'b', 254, 'c', 128}));
  EXPECT_EQ(Encode(""), (std::vector<uint8_t>{128}));
}

TEST(RunLength, DamagedStreams) {
  struct Case {
    std::vector<uint8_t> in;
    std::string out;
    bool ended;
    uint64_t consumed;
  } cases[] = {
      {{4, 'a', 'b'}, std::string("ab\0\0\0", 5), false, 3},  // literal cut short: zeros
      {{255}, std::string(2, '\0'), false, 1},                // repeat without its byte
      {{0, 'q', 128, 0, 'r'}, "q", true, 3},                  // bytes after the end code
      {{}, "", false, 0},
  };
  for (const Case& c : cases) {
    KL_RunLengthMeasure m;
    EXPECT_EQ(Decode(c.in, &m), c.out);
    EXPECT_EQ(m.ended, c.ended);
    EXPECT_EQ(m.consumed, c.consumed);
  }
}

}  // namespace
