#include "js/api/ijs_scripthost.h"

#include <string_view>

#include "js/api/jsmodule_resources.h"
#include "platform/resources/resource_pack.h"

CKL_WideString IJS_ScriptHost::LoadModuleString(uint32_t id) {
  std::u16string_view text = JSModuleResources().String(id);
  return CKL_WideString(text.data(), static_cast<int>(text.size()));
}
