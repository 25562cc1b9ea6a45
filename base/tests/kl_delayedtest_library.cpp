// The library base_tests links delayed (kl_delayedlibrary_test.cpp): calls
// whose arguments fill every register class and spill onto the stack, a
// variadic call, a returned class and state of the library's own. Its load
// overwrites every register a call passes arguments in, as any code the
// first call runs before the function may: the stub must keep them.
#include "base/tests/kl_delayedtest_library.h"

#include <cstdarg>

namespace {

__attribute__((constructor)) void OverwriteArgumentRegisters() {
  asm volatile(
      "mov $-1, %%rdi\n\tmov $-1, %%rsi\n\tmov $-1, %%rdx\n\tmov $-1, %%rcx\n\t"
      "mov $-1, %%r8\n\tmov $-1, %%r9\n\tmov $-1, %%rax\n\t"
      "pcmpeqd %%xmm0, %%xmm0\n\tpcmpeqd %%xmm1, %%xmm1\n\tpcmpeqd %%xmm2, %%xmm2\n\t"
      "pcmpeqd %%xmm3, %%xmm3\n\tpcmpeqd %%xmm4, %%xmm4\n\tpcmpeqd %%xmm5, %%xmm5\n\t"
      "pcmpeqd %%xmm6, %%xmm6\n\tpcmpeqd %%xmm7, %%xmm7" ::
          : "rdi", "rsi", "rdx", "rcx", "r8", "r9", "rax", "xmm0", "xmm1", "xmm2", "xmm3", "xmm4",
            "xmm5", "xmm6", "xmm7");
}

}  // namespace

double DelayedWeigh(int a, int b, int c, int d, int e, int f, int g, double x0, double x1,
                    double x2, double x3, double x4, double x5, double x6, double x7, double x8) {
  const double ints[] = {double(a), double(b), double(c), double(d),
                         double(e), double(f), double(g)};
  const double reals[] = {x0, x1, x2, x3, x4, x5, x6, x7, x8};
  double sum = 0;
  double weight = 1;
  for (double value : ints) sum += value * (weight *= 2);
  for (double value : reals) sum += value * (weight *= 2);
  return sum;
}

double DelayedSumOf(int count, ...) {
  va_list values;
  va_start(values, count);
  double sum = 0;
  for (int i = 0; i < count; ++i) sum += va_arg(values, double);
  va_end(values);
  return sum;
}

std::string DelayedJoin(const std::string& a, std::string_view b) {
  return a + "+" + std::string(b);
}

int DelayedCount() {
  static int count = 0;
  return ++count;
}
