#include "js/api/fields/cjs_icon.h"

#include "js/api/cjs_framework.h"

int CJS_Icon::DefineClass(JSRuntimeKey* key, int object_type) {
  return JSApi_DefineClass(key, CJS_IconImpl::kClassName, object_type,
                           JSApi_ConstructObject<CJS_Icon, CJS_IconImpl>, JSApi_DestructObject,
                           GetConstantTable(), GetPropertyTable(), GetMethodTable());
}
