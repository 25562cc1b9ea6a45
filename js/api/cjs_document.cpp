#include "js/api/cjs_document.h"

#include "js/api/cjs_framework.h"
#include "js/api/cjs_scriptcontext.h"

int32_t CJS_Document::InitInstance(CJS_ContextKey* context_key) {
  CJS_ScriptContext* context = JSApi_ObjectFromKey(context_key);
  auto* impl = static_cast<CJS_DocumentImpl*>(GetEmbedObject());
  if (context && impl) impl->SetDocument(context->GetCurrentDocument());
  return 1;
}

int CJS_Document::DefineClass(JSRuntimeKey* key, int object_type) {
  return JSApi_DefineClass(key, CJS_DocumentImpl::kClassName, object_type,
                           JSApi_ConstructObject<CJS_Document, CJS_DocumentImpl>,
                           JSApi_DestructObject, GetConstantTable(), GetPropertyTable(),
                           GetMethodTable());
}
