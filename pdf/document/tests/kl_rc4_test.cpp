// RC4 against RFC 6229 key streams.
#include "pdf/document/kl_rc4.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>

#include "pdf/document/tests/kl_crypto_test_util.h"

namespace {

using crypto_test::FromHex;
using crypto_test::Pattern;
using crypto_test::ToHex;

// The key stream is what RC4 makes of zero bytes.
std::string KeyStream(const std::string& key, size_t size) {
  std::string zeros(size, '\0');
  PDF_RC4Crypt(zeros.data(), static_cast<KL_INT32>(size), key.data(),
               static_cast<KL_INT32>(key.size()));
  return zeros;
}

TEST(RC4Test, KeyStreamsOfRfc6229) {
  struct Case {
    const char* key;
    size_t offset;
    const char* stream;
  };
  const Case cases[] = {
      {"0102030405", 0, "b2396305f03dc027ccc3524a0a1118a8"},
      {"0102030405", 16, "6982944f18fc82d589c403a47a0d0919"},
      {"0102030405", 240, "28cb1132c96ce286421dcaadb8b69eae"},
      {"0102030405", 4096, "ff25b58995996707e51fbdf08b34d875"},
      {"0102030405060708090a0b0c0d0e0f10", 0, "9ac7cc9a609d1ef7b2932899cde41b97"},
      {"0102030405060708090a0b0c0d0e0f10", 1008, "e7a72574f8782ae26aabcf9ebcd66065"},
      {"0102030405060708090a0b0c0d0e0f10", 4096, "a36a4c301ae8ac13610ccbc12256cacc"},
      {"0102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f20", 0,
       "eaa6bd25880bf93d3f5d1e4ca2611d91"},
      {"0102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f20", 2048,
       "18b62503bfbc077fbabb98f20d98ab34"},
      {"833222772a", 0, "80ad97bdc973df8a2e879e92a497efda"},
      {"833222772a", 3072, "dbc1a7b49d57358cc9fa6d61d73b7cf0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " at " + std::to_string(c.offset));
    std::string stream = KeyStream(FromHex(c.key), c.offset + 16);
    EXPECT_EQ(ToHex(stream.substr(c.offset)), c.stream);
  }
}

TEST(RC4Test, ConsecutiveProcessCallsContinueOneStream) {
  const std::string key = FromHex("0102030405060708090a0b0c0d0e0f10");
  const std::string whole = KeyStream(key, 1000);
  for (size_t piece : {1, 7, 255, 256, 257, 999}) {
    SCOPED_TRACE(piece);
    PDF_RC4Context context;
    PDF_RC4Init(&context, key.data(), static_cast<KL_INT32>(key.size()));
    std::string data(1000, '\0');
    for (size_t at = 0; at < data.size(); at += piece) {
      size_t n = std::min(piece, data.size() - at);
      PDF_RC4Process(&context, data.data() + at, static_cast<KL_INT32>(n));
    }
    EXPECT_EQ(data, whole);
  }
}

TEST(RC4Test, TheSameCallEnciphersAndDeciphers) {
  const std::string key = "secret";
  const std::string plain = Pattern(300);
  std::string data = plain;
  PDF_RC4Crypt(data.data(), 300, key.data(), 6);
  EXPECT_NE(data, plain);
  PDF_RC4Crypt(data.data(), 300, key.data(), 6);
  EXPECT_EQ(data, plain);
}

TEST(RC4Test, LengthZeroOrBelowLeavesTheBufferAndStateAlone) {
  PDF_RC4Context context;
  PDF_RC4Init(&context, "k", 1);
  PDF_RC4Context before = context;
  char byte = 'x';
  PDF_RC4Process(&context, &byte, 0);
  PDF_RC4Process(&context, &byte, -5);
  EXPECT_EQ(byte, 'x');
  EXPECT_EQ(std::memcmp(&before, &context, sizeof(context)), 0);
}

// An empty key (no bytes, a negative length or a null pointer) is keyed as
// an all-zero key byte stream instead of cycling over nothing.
TEST(RC4Test, EmptyKeySchedulesZeroKeyBytes) {
  const std::string zero_key_stream = KeyStream(std::string(1, '\0'), 64);
  EXPECT_EQ(KeyStream(std::string(16, '\0'), 64), zero_key_stream);
  EXPECT_EQ(KeyStream("", 64), zero_key_stream);
  std::string zeros(64, '\0');
  PDF_RC4Crypt(zeros.data(), 64, nullptr, 5);
  EXPECT_EQ(zeros, zero_key_stream);
  zeros.assign(64, '\0');
  PDF_RC4Crypt(zeros.data(), 64, "key", -3);
  EXPECT_EQ(zeros, zero_key_stream);
}

// Plug-ins hold the state as the record says: the two indices, then the
// permutation of the key schedule, one value in each 32-bit cell.
TEST(RC4Test, TheStateHoldsTheIndicesAndThePermutationInItsCells) {
  for (const std::string& key : {std::string("Key"), Pattern(40), std::string()}) {
    SCOPED_TRACE(key.size());
    KL_INT32 expected[256];
    for (int k = 0; k < 256; ++k) expected[k] = k;
    for (int k = 0, j = 0; k < 256; ++k) {
      int key_byte = key.empty() ? 0 : static_cast<KL_BYTE>(key[k % key.size()]);
      j = (j + expected[k] + key_byte) & 255;
      std::swap(expected[k], expected[j]);
    }
    PDF_RC4Context context;
    PDF_RC4Init(&context, key.empty() ? nullptr : key.data(), static_cast<KL_INT32>(key.size()));
    EXPECT_EQ(context.i, 0);
    EXPECT_EQ(context.j, 0);
    EXPECT_EQ(std::memcmp(context.S, expected, sizeof(expected)), 0);

    // One step of the generator: i moves to 1 and j by S[1].
    char byte = 0;
    PDF_RC4Process(&context, &byte, 1);
    EXPECT_EQ(context.i, 1);
    EXPECT_EQ(context.j, expected[1]);
  }
}

// Plug-ins allocate the state themselves: two indexes and 256 entries.
static_assert(sizeof(PDF_RC4Context) == 1032);

}  // namespace
