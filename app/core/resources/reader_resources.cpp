#include "app/core/resources/reader_resources.h"

#include <mutex>

#include "platform/resources/resource_api.h"
#include "platform/system/win_module.h"
#include "reader_ids.h"

const plat::ResourcePack& Reader_ProgramResources() { return reader_pack(); }

void Reader_RegisterProgramResources() {
  static std::once_flag once;
  std::call_once(once,
                 [] { plat::RegisterModuleResources(GetModuleHandleW(nullptr), reader_pack()); });
}
