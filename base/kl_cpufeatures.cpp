#include "base/kl_cpufeatures.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

namespace cpufeatures_detail {

constexpr uint32_t kSSSE3 = 1u << 9;
constexpr uint32_t kOSXSAVE = 1u << 27;
constexpr uint32_t kAES = 1u << 25;
constexpr uint32_t kAVX2 = 1u << 5;
// The SSE and AVX register halves, both of which a thread switch must save.
constexpr uint64_t kWideStates = 0x6;

KL_CpuFeatures Read() {
  KL_CpuFeatureWords words;
#if defined(__x86_64__) || defined(__i386__)
  unsigned a = 0, b = 0, c = 0, d = 0;
  if (!__get_cpuid(1, &a, &b, &c, &d)) return {};
  words.leaf1_ecx = c;
  if (c & kOSXSAVE) {
    uint32_t low = 0, high = 0;
    __asm__ volatile("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
    words.xcr0 = (static_cast<uint64_t>(high) << 32) | low;
  }
  if (__get_cpuid_count(7, 0, &a, &b, &c, &d)) words.leaf7_ebx = b;
#endif
  return KL_DecodeCpuFeatures(words);
}

const KL_CpuFeatures& Features() {
  static const KL_CpuFeatures features = Read();
  return features;
}

}  // namespace cpufeatures_detail

KL_CpuFeatures KL_DecodeCpuFeatures(const KL_CpuFeatureWords& words) {
  using namespace cpufeatures_detail;
  KL_CpuFeatures f;
  f.ssse3 = words.leaf1_ecx & kSSSE3;
  f.aes = words.leaf1_ecx & kAES;
  const bool wide_saved = (words.leaf1_ecx & kOSXSAVE) && (words.xcr0 & kWideStates) == kWideStates;
  f.avx2 = wide_saved && (words.leaf7_ebx & kAVX2);
  return f;
}

bool KL_CpuHasSSSE3() { return cpufeatures_detail::Features().ssse3; }
bool KL_CpuHasAVX2() { return cpufeatures_detail::Features().avx2; }
bool KL_CpuHasAES() { return cpufeatures_detail::Features().aes; }
