#include "js/api/cjs_objectholder.h"

#include "js/api/cjs_framework.h"

CJS_ObjectHolder::~CJS_ObjectHolder() {
  embed_.reset();
  scriptObject_ = nullptr;
}

void CJS_ObjectHolder::SetEmbedObject(CJS_EmbedObj* embed) { embed_.reset(embed); }

HWND CJS_EmbedObj::GetViewWindow(CJS_ContextKey* context_key) const {
  return JSApi_GetViewWindowHandle(context_key);
}

int32_t CJS_EmbedObj::ShowAlertDialog(CJS_ContextKey* context_key, CReader_PageView* page_view,
                                      const CKL_WideString& message, const CKL_WideString& title,
                                      int32_t button_set, int32_t icon) const {
  return JSApi_ShowAlertDialogEntry(context_key, page_view, message, title, button_set, icon);
}
