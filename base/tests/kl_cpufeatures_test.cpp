#include "base/kl_cpufeatures.h"

#include <gtest/gtest.h>

namespace {

constexpr uint32_t kSSSE3 = 1u << 9;
constexpr uint32_t kAES = 1u << 25;
constexpr uint32_t kOSXSAVE = 1u << 27;
constexpr uint32_t kAVX2 = 1u << 5;

// AVX2 counts only where the system saves both register halves it uses:
// code that used it on a system that does not would lose them at a thread
// switch or fault on the first instruction.
TEST(CpuFeatures, DecodesEachFeatureAndAsksTheSystemForTheWideRegisters) {
  struct Case {
    const char* what;
    KL_CpuFeatureWords words;
    KL_CpuFeatures expected;
  };
  const Case cases[] = {
      {"nothing", {0, 0, 0}, {false, false, false}},
      {"SSSE3 and AES", {kSSSE3 | kAES, 0, 0}, {true, false, true}},
      {"AVX2 saved", {kOSXSAVE, kAVX2, 0x7}, {false, true, false}},
      {"AVX2 without OSXSAVE", {0, kAVX2, 0x7}, {false, false, false}},
      {"AVX2, AVX state not saved", {kOSXSAVE, kAVX2, 0x3}, {false, false, false}},
      {"AVX2, SSE state not saved", {kOSXSAVE, kAVX2, 0x5}, {false, false, false}},
      {"saved, no AVX2", {kOSXSAVE | kSSSE3, 0, 0xE7}, {true, false, false}},
      {"everything", {kOSXSAVE | kSSSE3 | kAES, ~0u, ~0ull}, {true, true, true}},
  };
  for (const Case& c : cases) {
    const KL_CpuFeatures f = KL_DecodeCpuFeatures(c.words);
    EXPECT_EQ(f.ssse3, c.expected.ssse3) << c.what;
    EXPECT_EQ(f.avx2, c.expected.avx2) << c.what;
    EXPECT_EQ(f.aes, c.expected.aes) << c.what;
  }
}

#if defined(__x86_64__) || defined(__i386__)
// The processor the tests run on answers as the compiler's own checks do.
TEST(CpuFeatures, AgreesWithTheCompilersChecksOnThisProcessor) {
  EXPECT_EQ(KL_CpuHasSSSE3(), __builtin_cpu_supports("ssse3") != 0);
  EXPECT_EQ(KL_CpuHasAVX2(), __builtin_cpu_supports("avx2") != 0);
  EXPECT_EQ(KL_CpuHasAES(), __builtin_cpu_supports("aes") != 0);
}
#endif

}  // namespace
