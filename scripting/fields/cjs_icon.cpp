#include "scripting/fields/cjs_icon.h"

#include "js/api/cjs_framework.h"

namespace cjs_icon {

constexpr CJS_PropertySpec kProperties[] = {
    JSAPI_PROPERTY(CJS_IconImpl, name),
};

}  // namespace cjs_icon

std::span<const CJS_PropertySpec> CJS_Icon::GetPropertyTable() { return cjs_icon::kProperties; }

bool CJS_IconImpl::name(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  if (value.IsSetting()) return false;
  value.PutWideStringObject(name_);
  return true;
}
