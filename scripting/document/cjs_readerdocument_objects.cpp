// The Document properties that hand out objects of other classes: the
// outline's root Bookmark, a Collab object, the named icons as Icon objects
// and the document's media lookups. Every read makes new objects.
#include "js/api/cjs_arrayvalue.h"
#include "js/api/cjs_framework.h"
#include "js/api/cjs_identity.h"
#include "js/api/cjs_scriptcontext.h"
#include "js/api/cjs_scriptruntime.h"
#include "js/engine/js_engine.h"
#include "scripting/document/cjs_bookmark.h"
#include "scripting/document/cjs_docmedia.h"
#include "scripting/document/cjs_readerdocument.h"
#include "scripting/fields/cjs_icon.h"

bool CJS_ReaderDocumentImpl::bookmarkRoot(CJS_ContextKey* key, CJS_PropertyValue& value,
                                          CKL_WideString&) {
  if (value.IsSetting()) return false;
  CJS_BookmarkImpl* root = JSApi_NewBookmarkObject(key, this, nullptr);
  if (!root) return false;
  value.PutHolder(root->GetHolder());
  return true;
}

bool CJS_ReaderDocumentImpl::Collab(CJS_ContextKey* key, CJS_PropertyValue& value,
                                    CKL_WideString&) {
  // An assignment makes the object too and so has no effect.
  auto* collab =
      JSApi_ImplOf<CJS_CollabImpl>(JSApi_NewObjectOfClass(key, CJS_CollabImpl::kClassName));
  if (!collab) return false;
  value.PutHolder(collab->GetHolder());
  return true;
}

bool CJS_ReaderDocumentImpl::icons(CJS_ContextKey* key, CJS_PropertyValue& value, CKL_WideString&) {
  if (value.IsSetting()) return false;
  const std::vector<CJS_NamedIcon>* named = GetNamedIcons();
  if (!named) {
    value.SetNull();
    return true;
  }
  CJS_ArrayValue out;
  uint32_t count = 0;
  for (const CJS_NamedIcon& entry : *named) {
    auto* icon = JSApi_ImplOf<CJS_IconImpl>(JSApi_NewObjectOfClass(key, CJS_IconImpl::kClassName));
    if (!icon) return false;
    icon->SetStream(entry.stream);
    icon->SetName(entry.name);
    out.SetElement(count++, CJS_TypedValue::FromHolder(icon->GetHolder()));
  }
  if (!out.GetArray()) return false;
  value.PutArray(out);
  return true;
}

bool CJS_ReaderDocumentImpl::media(CJS_ContextKey* key, CJS_PropertyValue& value, CKL_WideString&) {
  // An assignment makes the object too and so has no effect.
  auto* media =
      JSApi_ImplOf<CJS_DocMediaImpl>(JSApi_NewObjectOfClass(key, CJS_DocMediaImpl::kClassName));
  CJS_ScriptContext* context = JSApi_ObjectFromKey(key);
  if (!media || !context || !media->SetDocument(context->GetHost(), GetReaderDocument()))
    return false;
  value.PutHolder(media->GetHolder());
  return true;
}
