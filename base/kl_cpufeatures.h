#ifndef BASE_KL_CPUFEATURES_H_
#define BASE_KL_CPUFEATURES_H_

#include <cstdint>

// The processor features code picks a faster path by. They are read once, on
// the first question, and not by a constructor at load time: the compiler's
// own checks bring one into every library and program that asks, and on a
// virtual machine each of its dozen or so identification requests is a trip
// through the hypervisor (some 50 us a library at every start). All answers
// are false on a processor these checks do not know. Never fail; safe from
// any thread.
bool KL_CpuHasSSSE3();
// AVX2 instructions, and a system that saves the wide registers they use.
bool KL_CpuHasAVX2();
bool KL_CpuHasAES();

// What the answers are made from: the feature words of identification leaves
// 1 (ECX) and 7 (EBX), and the system's register-state mask (XCR0), which is
// only read, and only meaningful, when leaf 1 reports OSXSAVE.
struct KL_CpuFeatureWords {
  uint32_t leaf1_ecx = 0;
  uint32_t leaf7_ebx = 0;
  uint64_t xcr0 = 0;
};
struct KL_CpuFeatures {
  bool ssse3 = false;
  bool avx2 = false;
  bool aes = false;
};
KL_CpuFeatures KL_DecodeCpuFeatures(const KL_CpuFeatureWords& words);

#endif  // BASE_KL_CPUFEATURES_H_
