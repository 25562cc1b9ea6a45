// Makes the dialogs' pack visible under "user32.dll", once per process.
#include "platform/commdlg/commdlg_init.h"

#include <mutex>

#include "commdlg_ids.h"
#include "platform/resources/resource_api.h"
#include "platform/system/win_module.h"

namespace plat::commdlg {

void InitCommonDialogs() {
  static std::once_flag once;
  std::call_once(once,
                 [] { RegisterModuleResources(GetModuleHandleW(u"user32.dll"), commdlg_pack()); });
}

}  // namespace plat::commdlg
