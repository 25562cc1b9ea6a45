#include "base/kl_random.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "base/ckl_bytestring.h"
#include "base/kl_guid.h"

namespace {

// Values of the 848-word twister computed by an independent implementation
// of the same recurrence: the first outputs, the last of the first state and
// the first after the second regeneration.
TEST(RandomTest, TwisterMatchesReferenceValues) {
  struct Case {
    KL_UINT32 seed;
    KL_UINT32 first[4];
    KL_UINT32 at_847, at_848, at_1999;
  };
  const Case cases[] = {
      {5489, {386868661, 1437503590, 1110257047, 2523034104}, 2749966752, 3455191406, 1194231712},
      {0, {1572499499, 958109937, 604360658, 1670598168}, 3335196496, 1587712661, 1584924306},
      {0xffffffff,
       {441812394, 239203673, 3611991719, 3805771911},
       620395864,
       3262542060,
       3638378141},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seed);
    KL_MTState* state = KL_Random_MT_Start(c.seed);
    ASSERT_NE(state, nullptr);
    std::vector<KL_UINT32> values(2000);
    for (KL_UINT32& v : values) v = KL_Random_MT_Generate(state);
    KL_Random_MT_Close(state);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(values[i], c.first[i]);
    EXPECT_EQ(values[847], c.at_847);
    EXPECT_EQ(values[848], c.at_848);
    EXPECT_EQ(values[1999], c.at_1999);
  }
}

TEST(RandomTest, TwistersWithOneSeedAgreeAndDifferFromStandardMT19937) {
  KL_MTState* a = KL_Random_MT_Start(5489);
  KL_MTState* b = KL_Random_MT_Start(5489);
  std::mt19937 standard(5489);
  int same_as_standard = 0;
  for (int i = 0; i < 2000; ++i) {
    KL_UINT32 va = KL_Random_MT_Generate(a);
    ASSERT_EQ(va, KL_Random_MT_Generate(b)) << i;
    if (va == standard()) ++same_as_standard;
  }
  EXPECT_EQ(same_as_standard, 0);
  KL_Random_MT_Close(a);
  KL_Random_MT_Close(b);
  KL_Random_MT_Close(nullptr);
}

// Restores the operating system's source when a test ends.
class TestSourceGuard {
 public:
  explicit TestSourceGuard(KL_RandomSource source) { KL_Random_SetTestSource(source); }
  ~TestSourceGuard() { KL_Random_SetTestSource(nullptr); }
};

bool CountingSource(KL_UINT32* buffer, KL_INT32 count) {
  for (KL_INT32 i = 0; i < count; ++i) buffer[i] = 0x03020100u + 0x04040404u * KL_UINT32(i);
  return true;
}

bool FailingSource(KL_UINT32*, KL_INT32) { return false; }

TEST(RandomTest, CryptoSourceFillsEveryWord) {
  std::vector<KL_UINT32> a(300, 0), b(300, 0);
  ASSERT_TRUE(KL_Random_GenerateCrypto(a.data(), 300));
  ASSERT_TRUE(KL_Random_GenerateCrypto(b.data(), 300));
  EXPECT_NE(a, b);
  // Zero words are possible but 2^-32 each: more than a few means a gap in
  // the filling.
  int zeros = 0;
  for (KL_UINT32 v : a) zeros += v == 0;
  EXPECT_LE(zeros, 1);
}

TEST(RandomTest, CryptoSourceRejectsBadArguments) {
  KL_UINT32 word = 7;
  EXPECT_TRUE(KL_Random_GenerateCrypto(&word, 0));
  EXPECT_EQ(word, 7u);
  EXPECT_FALSE(KL_Random_GenerateCrypto(&word, -1));
  EXPECT_FALSE(KL_Random_GenerateCrypto(nullptr, 1));
  EXPECT_FALSE(KL_Random_GenerateCryptoWrap(nullptr, 1));
}

TEST(RandomTest, TestSourceReplacesTheCryptoSourceButNotTheSystemOne) {
  TestSourceGuard guard(CountingSource);
  KL_UINT32 words[3];
  ASSERT_TRUE(KL_Random_GenerateCrypto(words, 3));
  EXPECT_EQ(words[0], 0x03020100u);
  EXPECT_EQ(words[2], 0x0b0a0908u);
  ASSERT_TRUE(KL_Random_GenerateCryptoWrap(words, 3));
  EXPECT_NE(words[0], 0x03020100u);
}

TEST(RandomTest, FailingCryptoSourceIsReportedNotReplaced) {
  TestSourceGuard guard(FailingSource);
  KL_UINT32 word;
  EXPECT_FALSE(KL_Random_GenerateCrypto(&word, 1));
}

TEST(RandomTest, GenerateMTRunsATwisterSeededFromTheCryptoSource) {
  TestSourceGuard guard(CountingSource);  // the seed word is 0x03020100
  KL_UINT32 words[900];
  KL_Random_GenerateMT(words, 900);
  KL_MTState* state = KL_Random_MT_Start(0x03020100);
  for (int i = 0; i < 900; ++i) ASSERT_EQ(words[i], KL_Random_MT_Generate(state)) << i;
  KL_Random_MT_Close(state);
}

TEST(RandomTest, GenerateMTFallsBackToTheClockSeededGenerator) {
  TestSourceGuard guard(FailingSource);
  KL_UINT32 words[64] = {};
  KL_Random_GenerateMT(words, 64);
  int zeros = 0;
  for (KL_UINT32 v : words) zeros += v == 0;
  EXPECT_LE(zeros, 1);
}

// Each word joins two rand() draws: the high half must not stay empty even
// though one draw gives at most 31 bits.
TEST(RandomTest, GenerateBaseFillsBothHalvesOfEachWord) {
  KL_UINT32 words[64] = {};
  KL_Random_GenerateBase(words, 64);
  KL_UINT32 high = 0, low = 0;
  for (KL_UINT32 v : words) {
    high |= v >> 16;
    low |= v & 0xffff;
  }
  EXPECT_EQ(high, 0xffffu);
  EXPECT_EQ(low, 0xffffu);
}

TEST(GuidTest, TextFormWithAndWithoutDashes) {
  const KL_BYTE guid[16] = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77,
                            0x88, 0x99, 0xaa, 0xbb, 0xcc, 0xdd, 0xee, 0xff};
  CKL_ByteString text("old");
  KL_GUID_ToString(guid, text, true);
  EXPECT_STREQ(text, "00112233-4455-6677-8899-AABBCCDDEEFF");
  KL_GUID_ToString(guid, text, false);
  EXPECT_STREQ(text, "00112233445566778899AABBCCDDEEFF");
}

// The random words are laid out in memory order; only the version nibble is
// set, the variant bits of byte 8 stay as generated.
TEST(GuidTest, CreateV4SetsOnlyTheVersion) {
  TestSourceGuard guard(CountingSource);
  KL_BYTE guid[16];
  KL_GUID_CreateV4(guid);
  CKL_ByteString text;
  KL_GUID_ToString(guid, text, true);
  EXPECT_STREQ(text, "00010203-0405-4607-0809-0A0B0C0D0E0F");
}

TEST(GuidTest, CreateV4FromTheSystemOrTheFallbackHasTheVersionForm) {
  for (KL_RandomSource source : {KL_RandomSource(nullptr), KL_RandomSource(FailingSource)}) {
    TestSourceGuard guard(source);
    KL_BYTE a[16], b[16];
    KL_GUID_CreateV4(a);
    KL_GUID_CreateV4(b);
    EXPECT_NE(std::memcmp(a, b, 16), 0);
    CKL_ByteString text;
    KL_GUID_ToString(a, text, true);
    ASSERT_EQ(text.GetLength(), 36);
    EXPECT_EQ(text[14], '4');
    for (int i : {8, 13, 18, 23}) EXPECT_EQ(text[i], '-');
    for (int i = 0; i < 36; ++i) {
      if (text[i] != '-') {
        EXPECT_TRUE(std::isdigit(text[i]) || (text[i] >= 'A' && text[i] <= 'F'));
      }
    }
  }
}

}  // namespace
