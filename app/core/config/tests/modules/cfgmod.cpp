// A module standing in for the program with another version block and
// deployment document; its entry registers its pack.
#include CFGMOD_IDS
#include "platform/resources/resource_api.h"
#include "platform/system/win_constants.h"

extern "C" __attribute__((visibility("default"))) BOOL plat_module_main(HMODULE module,
                                                                        DWORD reason) {
  if (reason == DLL_PROCESS_ATTACH) plat::RegisterModuleResources(module, CFGMOD_PACK());
  return TRUE;
}
