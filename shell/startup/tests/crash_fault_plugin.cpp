// A plug-in stand-in whose exported function faults on its first
// instruction when given a null address.
#include <cstdint>

extern "C" int64_t fault_read(const int64_t* address);
asm(R"(
  .text
  .globl fault_read
  .type fault_read, @function
fault_read:
  movq (%rdi), %rax
  ret
)");
