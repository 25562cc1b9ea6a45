// Hostile item id lists through ILGetSize, ILClone, ILIsEqual and
// SHGetPathFromIDListW. The input is placed at the start of a zeroed block
// as long as the longest list the calls read, so every read the checks
// allow stays inside it. The libFuzzer target plat_shell_pidl_fuzzer and,
// through PlatShellPidlFuzzOne, the seed replay of the test suite.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/shell/shell_api.h"

int PlatShellPidlFuzzOne(const uint8_t* data, size_t size) {
  constexpr size_t kBlock = 0x10000 + 2;
  if (size > kBlock) return 0;
  std::vector<uint8_t> block(kBlock, 0);
  if (size) std::memcpy(block.data(), data, size);
  const auto* list = reinterpret_cast<PCIDLIST_ABSOLUTE>(block.data());
  const UINT n = ILGetSize(list);
  if (n > kBlock) __builtin_trap();
  if (PIDLIST_ABSOLUTE copy = ILClone(list)) {
    if (!ILIsEqual(copy, list)) __builtin_trap();
    ILFree(copy);
  }
  char16_t path[MAX_PATH];
  SHGetPathFromIDListW(list, path);
  return 0;
}

#ifndef PAGORY_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return PlatShellPidlFuzzOne(data, size);
}
#endif
