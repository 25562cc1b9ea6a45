#include "platform/kit/kit_module.h"

#include "kit_ids.h"
#include "platform/resources/resource_api.h"
#include "platform/system/win_constants.h"
#include "platform/system/win_module.h"

HMODULE KitModule() {
  static HMODULE module = [] {
    HMODULE m = nullptr;
    if (GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
                           reinterpret_cast<LPCWSTR>(&KitModule), &m)) {
      plat::RegisterModuleResources(m, kit_pack());
    }
    return m;
  }();
  return module;
}
