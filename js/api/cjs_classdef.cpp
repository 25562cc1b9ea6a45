#include "js/api/cjs_classdef.h"

const char16_t kJSApiUnknownError[] = u"Unknown error is catched!";

int JSApi_DefineClass(JSRuntimeKey* key, const char16_t* name, int object_type,
                      JSClassConstructor constructor, JSClassDestructor destructor,
                      std::span<const CJS_ConstantSpec> constants,
                      std::span<const CJS_PropertySpec> properties,
                      std::span<const CJS_MethodSpec> methods) {
  const int index = JSEngine_DefineClass(key, name, object_type, constructor, destructor, 0);
  if (index < 0) return -1;
  for (const CJS_ConstantSpec& row : constants) {
    JSValue* value =
        row.isText ? JSEngine_NewString(row.text) : JSEngine_NewNumberDouble(row.number);
    if (!value || JSEngine_DefineClassConstant(key, index, row.name, value) < 0) return -1;
  }
  for (const CJS_PropertySpec& row : properties) {
    if (JSEngine_DefineProperty(key, index, row.name, row.getter, row.setter) < 0) return -1;
  }
  for (const CJS_MethodSpec& row : methods) {
    if (JSEngine_DefineMethod(key, index, row.name, row.callback, row.parameterCount) < 0)
      return -1;
  }
  return index;
}

int32_t JSApi_RaiseMemberError(JSValue* exception, const char16_t* class_name,
                               const char16_t* member_name, const CKL_WideString& text) {
  if (!exception) return 0;
  CKL_WideString where;
  where.Format(u"%s.%s", class_name, member_name ? member_name : u"");
  JSEngine_ThrowError(exception, where, text);
  return 0;
}

void JSApi_DestructObject(Dobject* object, uintptr_t /*host_value*/) {
  auto* holder = static_cast<CJS_ObjectHolder*>(JSEngine_GetPrivate(object));
  if (!holder) return;
  JSEngine_SetPrivate(object, nullptr);
  try {
    holder->ExitInstance();
  } catch (...) {
    // The holder goes whatever its exit did.
  }
  delete holder;
}

bool JSApi_CollectArguments(JSValue* arguments, uint32_t count, CJS_ArgumentList& list) {
  for (uint32_t i = 0; i < count; ++i) {
    if (!list.Add(JSApi_TypedValueFromEngine(JSEngine_GetArgument(arguments, i)))) return false;
  }
  return true;
}
