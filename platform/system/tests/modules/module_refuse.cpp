// A test module whose entry point refuses to attach.
#include "platform/system/win_types.h"

extern "C" __attribute__((visibility("default"))) BOOL plat_module_main(HMODULE, DWORD) {
  return FALSE;
}
