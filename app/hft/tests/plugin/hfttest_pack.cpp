// The test plug-in registers its resource pack when it is loaded, as a
// plug-in with its own strings does, and keeps its module handle for the
// language checks.
#include "hfttest_ids.h"
#include "platform/resources/resource_api.h"
#include "platform/system/win_constants.h"

extern "C" {
void* g_hft_module;
}

extern "C" __attribute__((visibility("default"))) BOOL plat_module_main(HMODULE module,
                                                                        DWORD reason) {
  if (reason == DLL_PROCESS_ATTACH) {
    g_hft_module = module;
    plat::RegisterModuleResources(module, hfttest_pack());
  }
  return TRUE;
}
