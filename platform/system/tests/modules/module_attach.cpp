// A test module that records its attach and detach calls in the file named
// by PLAT_TEST_MODULE_LOG and exports one function.
#include <cstdio>
#include <cstdlib>

#include "platform/system/win_types.h"

namespace {
void Record(const char* event) {
  if (const char* path = std::getenv("PLAT_TEST_MODULE_LOG")) {
    if (FILE* f = std::fopen(path, "a")) {
      std::fprintf(f, "%s\n", event);
      std::fclose(f);
    }
  }
}
}  // namespace

extern "C" __attribute__((visibility("default"))) BOOL plat_module_main(HMODULE, DWORD reason) {
  Record(reason == 1 ? "attach" : reason == 0 ? "detach" : "other");
  return TRUE;
}

extern "C" __attribute__((visibility("default"))) int TestModuleAnswer() { return 42; }
