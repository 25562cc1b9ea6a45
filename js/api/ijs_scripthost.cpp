#include "js/api/ijs_scripthost.h"

#include <string_view>

#include "js/api/cjs_globalstore.h"
#include "js/api/jsmodule_resources.h"
#include "platform/resources/resource_pack.h"

CKL_WideString IJS_ScriptHost::LoadModuleString(uint32_t id) {
  std::u16string_view text = JSModuleResources().String(id);
  return CKL_WideString(text.data(), static_cast<int>(text.size()));
}

std::vector<uint8_t> IJS_ScriptHost::GetGlobalStoreKey() {
  std::span<const uint8_t> key = CJS_GlobalStore::DefaultKey();
  return {key.begin(), key.end()};
}
