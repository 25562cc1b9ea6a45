// A plug-in module whose entry registers its own resources.
#include "langmod_ids.h"
#include "platform/resources/resource_api.h"
#include "platform/system/win_constants.h"

extern "C" __attribute__((visibility("default"))) BOOL plat_module_main(HMODULE module,
                                                                        DWORD reason) {
  if (reason == DLL_PROCESS_ATTACH) plat::RegisterModuleResources(module, langmod_pack());
  return TRUE;
}
